#pragma once

// Folders of the checkout and of the build that tests read, and the
// program some of them run. They are defined in one source the build
// generates, so that no other object depends on where the checkout lies.
extern const char *const QV_SOURCE_DIR;
extern const char *const QV_FIXTURES_DIR;
// The bundled demo data: the folder holding the packed "data.pmp".
extern const char *const QV_DEFAULT_DATA_DIR;
// The Tiny test map made by qvgen: the folder holding its "data.pmp".
extern const char *const QV_TINY_DATA;
extern const char *const QV_FRONTEND_SCRIPTS_DIR;
extern const char *const QUELLVANE_PROGRAM;
// The developer tool, which plays levels headless and saves them.
extern const char *const QVTOOL_PROGRAM;
