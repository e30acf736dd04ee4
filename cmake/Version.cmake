# The build number plays the part of a version resource: it counts the
# commits of the tree being built, so every build of one commit agrees.
execute_process(COMMAND git rev-list --count HEAD
                WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                OUTPUT_VARIABLE QV_BUILD_NUMBER
                OUTPUT_STRIP_TRAILING_WHITESPACE
                ERROR_QUIET RESULT_VARIABLE git_result)
if(NOT git_result EQUAL 0 OR QV_BUILD_NUMBER STREQUAL "")
  set(QV_BUILD_NUMBER 0)
endif()
set(QV_PRODUCT_NAME "Quellvane")
configure_file(${PROJECT_SOURCE_DIR}/cmake/Build_Version.h.in
               ${PROJECT_BINARY_DIR}/generated/Build_Version.h @ONLY)
include_directories(${PROJECT_BINARY_DIR}/generated)
