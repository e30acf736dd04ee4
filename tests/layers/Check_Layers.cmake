# cmake -P: checks the sources and the libraries against the layer order of
# cmake/Layers.txt. Fails, naming each, on
#  - an `#include "<folder>/..."` or `#include <<folder>/...>` of a folder in
#    a layer above the source's own (or beside it), by file and line;
#  - a library linking a library of a layer above its folder's (or beside it);
#  - libraries linked in a cycle;
#  - a layer picture in the architecture document other than the one drawn
#    from the order.
# Every failure is named before the script ends, so one run lists them all.
#
# Inputs:
#   SOURCE_DIR       the tree whose folders are checked
#   LINK_GRAPH       the libraries and their links (qv_write_link_graph)
#   PICTURE_DOC      (optional) the document holding the layer picture
#   LAYERS_FILE      (optional) the order, cmake/Layers.txt by default

cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/Layers.cmake)
qv_read_layers()

foreach(input SOURCE_DIR LINK_GRAPH)
  if(NOT DEFINED ${input})
    message(FATAL_ERROR "Check_Layers.cmake needs -D ${input}=...")
  endif()
endforeach()

set(failures 0)
macro(fail text)
  message("${text}")
  math(EXPR failures "${failures} + 1")
endmacro()

# True in out when folder `to` is in a layer above folder `from` or beside it.
function(reaches_upward out from to)
  set(${out} FALSE PARENT_SCOPE)
  if(from STREQUAL to OR NOT DEFINED QV_LAYER_OF_${from} OR NOT DEFINED QV_LAYER_OF_${to})
    return()
  endif()
  if(NOT QV_LAYER_OF_${to} LESS QV_LAYER_OF_${from})
    set(${out} TRUE PARENT_SCOPE)
  endif()
endfunction()

# --- includes ---------------------------------------------------------------

math(EXPR top "${QV_LAYER_COUNT} - 1")
foreach(folder IN LISTS QV_LAYERED_FOLDERS)
  # Nothing stands above the top layer.
  if(QV_LAYER_OF_${folder} EQUAL top)
    continue()
  endif()
  file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
       ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.hpp ${SOURCE_DIR}/${folder}/*.inl
       ${SOURCE_DIR}/${folder}/*.c ${SOURCE_DIR}/${folder}/*.cpp)
  list(SORT sources)
  foreach(source IN LISTS sources)
    # A source of a layered sub-folder is checked as that folder's.
    qv_layered_folder_of(owner ${source})
    if(NOT owner STREQUAL folder)
      continue()
    endif()
    # Quoted and angle includes alike: <objects/X.h> reaches the folder as
    # "objects/X.h" does. System headers name no layered folder.
    file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\"<>/]+/[^\"<>]*[\">]")
    foreach(include IN LISTS includes)
      string(REGEX REPLACE "^[^\"<]*[\"<]([^\">]+)[\">].*$" "\\1" header "${include}")
      if(include MATCHES "^[^\"<]*<")
        set(written "<${header}>")
      else()
        set(written "\"${header}\"")
      endif()
      qv_layered_folder_of(reached "${header}")
      reaches_upward(upward "${folder}" "${reached}")
      if(NOT upward)
        continue()
      endif()
      # The line number, found only for what fails.
      file(READ ${SOURCE_DIR}/${source} text)
      string(FIND "${text}" "${include}" at)
      string(SUBSTRING "${text}" 0 ${at} before)
      string(REGEX MATCHALL "\n" breaks "${before}")
      list(LENGTH breaks line)
      math(EXPR line "${line} + 1")
      fail("${source}:${line}: includes ${written}: ${reached} is not below ${folder} in cmake/Layers.txt")
    endforeach()
  endforeach()
endforeach()

# --- links ------------------------------------------------------------------

file(STRINGS ${LINK_GRAPH} graph_lines)
set(libraries "")
foreach(line IN LISTS graph_lines)
  string(REGEX MATCHALL "[^ ]+" words "${line}")
  list(POP_FRONT words library folder)
  list(APPEND libraries ${library})
  set(folder_of_${library} ${folder})
  set(links_of_${library} ${words})
endforeach()

foreach(library IN LISTS libraries)
  set(kept "")
  foreach(dependency IN LISTS links_of_${library})
    reaches_upward(upward "${folder_of_${library}}" "${folder_of_${dependency}}")
    if(NOT upward)
      list(APPEND kept ${dependency})
      continue()
    endif()
    fail("library ${library} (${folder_of_${library}}/) links ${dependency} (${folder_of_${dependency}}/), which is not below it in cmake/Layers.txt")
  endforeach()
  # The cycle search below walks the links the layers allow: an upward link
  # is named above already, and would be found again in every cycle it
  # closes.
  set(links_of_${library} ${kept})
endforeach()

# Libraries are taken off while one links none of those left or none of
# those left links it; the ones that remain link each other in cycles.
set(left ${libraries})
set(progress TRUE)
while(progress)
  set(progress FALSE)
  set(linked "")
  foreach(library IN LISTS left)
    foreach(dependency IN LISTS links_of_${library})
      if(dependency IN_LIST left)
        list(APPEND linked ${dependency})
        set(linking_${library} TRUE)
      endif()
    endforeach()
  endforeach()
  set(still "")
  foreach(library IN LISTS left)
    if(linking_${library} AND library IN_LIST linked)
      list(APPEND still ${library})
    else()
      set(progress TRUE)
    endif()
    unset(linking_${library})
  endforeach()
  set(left ${still})
endwhile()
if(left)
  list(JOIN left ", " names)
  fail("libraries linked in a cycle: ${names}")
endif()

# --- the picture ------------------------------------------------------------

if(PICTURE_DOC)
  # Top layer first, each line centred on the widest, a bar between layers.
  set(width 0)
  foreach(layer RANGE ${top})
    list(JOIN QV_LAYER_${layer} "   " row)
    set(row_${layer} "${row}")
    string(LENGTH "${row}" length)
    if(length GREATER width)
      set(width ${length})
    endif()
  endforeach()
  set(picture "")
  foreach(layer RANGE ${top} 0 -1)
    foreach(row "${row_${layer}}" "|")
      if(row STREQUAL "|" AND layer EQUAL 0)
        continue()
      endif()
      string(LENGTH "${row}" length)
      math(EXPR pad "(${width} - ${length}) / 2")
      string(REPEAT " " ${pad} indent)
      string(APPEND picture "${indent}${row}\n")
    endforeach()
  endforeach()

  file(READ ${PICTURE_DOC} doc)
  set(shown "")
  if(doc MATCHES "<!-- layers: drawn from cmake/Layers.txt -->\n```text\n(.*)```\n<!-- end of layers -->")
    set(shown "${CMAKE_MATCH_1}")
  endif()
  if(NOT shown STREQUAL picture)
    fail("${PICTURE_DOC}: the layer picture differs from cmake/Layers.txt; between its markers it should read\n<!-- layers: drawn from cmake/Layers.txt -->\n```text\n${picture}```\n<!-- end of layers -->")
  endif()
endif()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} layering faults")
endif()
message("layers: the sources and libraries keep to cmake/Layers.txt")
