#pragma once

// Shared marker base of most engine and game classes. Inherited virtually so
// that a class reaching it along several paths holds a single instance.
class Leak_tested {};
