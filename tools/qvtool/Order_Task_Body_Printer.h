#pragma once

class Blueprint;

// The body of an order or a task, indented under its blueprint line: class,
// category, flags, then an order's tasks and conditions or a task's target
// and trigger kinds, and the sequences that have actions. Nothing for other
// kinds.
void Print_Order_Or_Task_Body(const Blueprint &blueprint);
