#pragma once

#include "core/File_record.h"

// A file of a polled directory on disk; the name says all there is to know.
class File_record_in_local_directory : public File_record {};
