# Runs "qvtool material" headless on the demo's placement tiles and shadow
# blob, once plainly and once losing the device at frame 2: the two pictures
# must be the same; names sharing a material share its entry; a missing
# texture makes the status 1 after the lines are printed. A texture with a
# normal and a diffuse map beside it makes a bump-mapped material, drawn
# from those maps, with status 0.
#   cmake -DQVTOOL=... -DSTAGE=... -DWORK=... -P Material_Test.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

set(names "Quellvane Game Set\\Schematics\\Red_Tile.tga" "Quellvane Game Set\\Schematics\\Blue_Tile.tga"
          "quellvane game set/schematics/red_tile.tga" "Quellvane Game Set\\Textures\\Shadow.pcx")

function(run_material png)
  execute_process(COMMAND ${QVTOOL} material --png ${png} ${ARGN} ${names}
                  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "material ${ARGN}: status ${status}: ${output}${errors}")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

run_material(plain.png)
if(NOT output MATCHES "Red_Tile.tga Gouraud_fogged_single_textured entry 1 count 2 texture 32x32 6 levels\n[^\n]*Blue_Tile.tga Gouraud_fogged_single_textured entry 2 count 1 texture 32x32 6 levels\n[^\n]*red_tile.tga Gouraud_fogged_single_textured entry 1 count 2 [^\n]*\n[^\n]*Shadow.pcx Gouraud_fogged_single_textured entry 3 count 1 texture 64x64 7 levels\n$")
  message(FATAL_ERROR "material printed: ${output}")
endif()
run_material(loss.png --simulate-loss 2)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/plain.png ${WORK}/loss.png RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "the materials after a lost device differ from the plain ones")
endif()

execute_process(COMMAND ${QVTOOL} material "Textures\\Nowhere.tga" WORKING_DIRECTORY ${WORK}
                RESULT_VARIABLE status OUTPUT_VARIABLE output)
if(NOT status EQUAL 1 OR NOT output MATCHES "Nowhere.tga Gouraud_fogged_single_textured entry 1 count 1 no texture\n")
  message(FATAL_ERROR "a missing texture gave status ${status}: ${output}")
endif()

# The staged demo pictures stand in for a texture and its maps.
set(textures "${WORK}/bumpy/data.pmp/Textures")
file(MAKE_DIRECTORY ${textures})
file(COPY_FILE "${STAGE}/Quellvane Game Set/Textures/Shadow.pcx" "${textures}/Bumpy.pcx")
file(COPY_FILE "${STAGE}/Quellvane Game Set/Textures/Shadow.pcx" "${textures}/Bumpy_NormalMap.pcx")
file(COPY_FILE "${STAGE}/Quellvane Game Set/Schematics/Red_Tile.tga" "${textures}/Bumpy_DiffuseMap.tga")
execute_process(COMMAND ${QVTOOL} material --data ${WORK}/bumpy "Textures\\Bumpy.pcx" WORKING_DIRECTORY ${WORK}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT output MATCHES "^Textures.Bumpy.pcx Dot3_bump_mapping entry 1 count 1 texture 64x64 [0-9]+ levels [^\n]*Bumpy_NormalMap.pcx [^\n]*Bumpy_DiffuseMap.tga\n$")
  message(FATAL_ERROR "the bump-mapped material gave status ${status}: ${output}${errors}")
endif()
