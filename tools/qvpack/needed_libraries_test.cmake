# cmake -P: fails when PROGRAM needs a shared library of the window, the
# drawing device, sound, video or fonts: qvpack reads and writes packs and
# starts without loading any of them.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND readelf -d ${PROGRAM} RESULT_VARIABLE status OUTPUT_VARIABLE dynamic)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "readelf -d ${PROGRAM} failed")
endif()
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]+\\]" needed "${dynamic}")
message("${needed}")
foreach(line IN LISTS needed)
  if(line MATCHES "\\[(lib(SDL|GL|OpenGL|EGL|openal|mpg123|avformat|avcodec|avutil|swscale|freetype|uuid)[^]]*)\\]")
    message(SEND_ERROR "${PROGRAM} needs ${CMAKE_MATCH_1}")
  endif()
endforeach()
