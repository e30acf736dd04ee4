# Builds the staging tree of the demo data afresh and packs it. Run by the
# build with SOURCE_DIR, STAGE_DIR, PACK, BUILD_NUMBER, QVGEN and QVPACK set.
file(REMOVE_RECURSE ${STAGE_DIR})
file(MAKE_DIRECTORY ${STAGE_DIR})

# Sources go in as they are, except templates and the files made from them.
file(COPY ${SOURCE_DIR}/ DESTINATION ${STAGE_DIR}
     PATTERN "CMakeLists.txt" EXCLUDE
     PATTERN "Pack_Data.cmake" EXCLUDE
     PATTERN "*.in" EXCLUDE
     PATTERN "Language.txt" EXCLUDE
     PATTERN "manifest" EXCLUDE
     PATTERN "models" EXCLUDE)

# The build number, which the game compares with its own at start-up.
set(QV_BUILD_NUMBER ${BUILD_NUMBER})
configure_file(${SOURCE_DIR}/version.txt.in ${STAGE_DIR}/version.txt @ONLY)

execute_process(COMMAND ${QVGEN} strings ${SOURCE_DIR}/Languages/Language.txt ${STAGE_DIR}/Languages/Language.TXT
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "qvgen strings failed")
endif()

# Buttons wear their labels in the game's own sans face.
execute_process(COMMAND ${QVGEN} image ${SOURCE_DIR}/manifest/images.txt ${STAGE_DIR}
                        /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "qvgen image failed")
endif()

# Effects, narration and music, synthesised: no recorded material.
execute_process(COMMAND ${QVGEN} sound ${SOURCE_DIR}/manifest/sounds.txt ${STAGE_DIR}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "qvgen sound failed")
endif()

execute_process(COMMAND ${QVGEN} model ${SOURCE_DIR}/models ${STAGE_DIR}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "qvgen model failed")
endif()
execute_process(COMMAND ${QVGEN} campath ${SOURCE_DIR}/models ${STAGE_DIR}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "qvgen campath failed")
endif()

# Models outside the game set (the minimap's arrow) find their textures in
# the folder "Game_Set\Textures\": the palette goes there too.
file(COPY "${STAGE_DIR}/Quellvane Game Set/Textures/Palette.tga" DESTINATION ${STAGE_DIR}/Game_Set/Textures)

# Each map's heightmap, terrain file, minimap and textures, from its sketch.
file(GLOB map_sketches ${SOURCE_DIR}/Maps/*/*.sketch)
foreach(sketch ${map_sketches})
  execute_process(COMMAND ${QVGEN} map ${sketch} ${STAGE_DIR} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "qvgen map failed on ${sketch}")
  endif()
endforeach()

# The levels, from their templates with each map's props filled in.
execute_process(COMMAND ${QVGEN} level ${SOURCE_DIR} ${STAGE_DIR} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "qvgen level failed")
endif()

# The fonts: bitmap fonts rendered from the DejaVu faces, TrueType
# descriptions, and the two faces they name with their licence.
set(qv_typeface_dir /usr/share/fonts/truetype/dejavu)
execute_process(COMMAND ${QVGEN} font ${SOURCE_DIR}/manifest/fonts.txt ${qv_typeface_dir} ${STAGE_DIR}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "qvgen font failed")
endif()
file(COPY ${qv_typeface_dir}/DejaVuSans.ttf ${qv_typeface_dir}/DejaVuSerif-Bold.ttf DESTINATION ${STAGE_DIR}/Fonts)
configure_file(/usr/share/doc/fonts-dejavu-core/copyright ${STAGE_DIR}/Fonts/DejaVu_Licence.txt COPYONLY)

file(REMOVE ${PACK})
execute_process(COMMAND ${QVPACK} create ${PACK} ${STAGE_DIR} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "qvpack create failed")
endif()
