# cmake -P: runs the layering check (CHECK) over the tree FIXTURE, which
# holds one fault of each kind and keeps its own order (fixture/Layers.txt,
# with a layered sub-folder), and fails unless the check fails naming every
# fault and nothing else.
cmake_minimum_required(VERSION 3.25)

execute_process(
  COMMAND ${CMAKE_COMMAND} -D SOURCE_DIR=${FIXTURE} -D LINK_GRAPH=${FIXTURE}/link_graph.txt
          -D PICTURE_DOC=${FIXTURE}/docs/architecture.md -D LAYERS_FILE=${FIXTURE}/Layers.txt
          -P ${CHECK}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("${output}")
if(status EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with faults")
endif()

foreach(expected
        "platform/Low.h:3: includes \"core/Allowed.h\": core is not below platform"
        "PelmWindows/Side.h:4: includes \"clientserver/Beside.h\": clientserver is not below PelmWindows"
        "library players (players/) links frontend (frontend/), which is not below it"
        "libraries linked in a cycle: core_files, core"
        "the layer picture differs from cmake/Layers.txt"
        "   ai   sound\n"
        "core/deep/Reach.h:4: includes \"ai/Above.h\": ai is not below core/deep"
        "core/Into_Deep.h:3: includes \"core/deep/Reach.h\": core/deep is not below core"
        "terrain/Angled.h:5: includes <players/Above.h>: players is not below terrain"
        "8 layering faults")
  string(FIND "${output}" "${expected}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "not named: ${expected}")
  endif()
endforeach()
foreach(allowed "objects/Fine.h" "library v " "sys/stat.h" "core/Same.h")
  string(FIND "${output}" "${allowed}" at)
  if(NOT at EQUAL -1)
    message(SEND_ERROR "an allowed entry was named as a fault: ${allowed}")
  endif()
endforeach()
