# Runs "qvtool sound" over a data folder of sounds made by other tools (WAV
# files by Python's wave module, MPEG audio by FFmpeg's encoder):
#   cmake -DQVTOOL=... -DWORK=... -DFIXTURES=... -P Sound_Test.cmake
# Two samples play at their own rate and length and are mixed into the WAV
# file, a looped one plays to the end of the run, a track plays to its own
# end or fades out before it, and a missing or foreign file is an error line
# while the rest still plays.

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data/data.pmp/sounds)
foreach(name python_stereo16.wav python_mono8.wav ffmpeg_4s_mono16000.mp2)
  file(COPY ${FIXTURES}/sound/${name} DESTINATION ${WORK}/data/data.pmp/sounds)
endforeach()
set(stereo "sounds\\python_stereo16.wav")
set(mono "sounds\\python_mono8.wav")
set(track "sounds\\ffmpeg_4s_mono16000.mp2")

function(run_sound out_status out_output out_errors)
  execute_process(COMMAND ${QVTOOL} sound --data ${WORK}/data ${ARGN} WORKING_DIRECTORY ${WORK}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  set(${out_status} ${status} PARENT_SCOPE)
  set(${out_output} "${output}" PARENT_SCOPE)
  set(${out_errors} "${errors}" PARENT_SCOPE)
endfunction()

function(expect_line output line)
  string(REPLACE "\\" "\\\\" pattern "${line}")
  string(REPLACE "." "\\." pattern "${pattern}")
  if(NOT output MATCHES "(^|\n)${pattern}\n")
    message(FATAL_ERROR "no line '${line}' in:\n${output}")
  endif()
endfunction()

# The time of the music's stop line, in hundredths of a second.
function(music_stop output out)
  string(REPLACE "\\" "\\\\" pattern "${track}")
  string(REPLACE "." "\\." pattern "${pattern}")
  if(NOT output MATCHES "\nstop ([0-9]+)\\.([0-9][0-9]) music \"${pattern}\"\n")
    message(FATAL_ERROR "the music never stopped:\n${output}")
  endif()
  math(EXPR hundredths "${CMAKE_MATCH_1} * 100 + ${CMAKE_MATCH_2}")
  set(${out} ${hundredths} PARENT_SCOPE)
endfunction()

# Two samples at their own pitch and length, one of them looped to the end.
run_sound(status output errors --play ${stereo} --loop ${mono} --seconds 1 --wav mix.wav)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "status ${status}: ${output}${errors}")
endif()
expect_line("${output}" "sample \"${stereo}\" 2 22050 16 11")
expect_line("${output}" "sample \"${mono}\" 1 11025 8 54")
expect_line("${output}" "start 0.00 0 \"${stereo}\"")
expect_line("${output}" "start 0.00 1 \"${mono}\"")
expect_line("${output}" "stop 0.04 0 \"${stereo}\"")
expect_line("${output}" "stop 1.00 1 \"${mono}\"")
# A second of 44,100 Hz 16-bit stereo behind a 44-byte header, and sound in
# its first 40 ms.
file(SIZE ${WORK}/mix.wav size)
if(NOT size EQUAL 176444)
  message(FATAL_ERROR "mix.wav holds ${size} bytes, not 176444")
endif()
file(READ ${WORK}/mix.wav start OFFSET 44 LIMIT 7056 HEX)
if(start MATCHES "^0*$")
  message(FATAL_ERROR "mix.wav is silent where both samples play")
endif()

# A track to its own end, and one faded out from 1 s: 1.7 dB a frame from
# full volume is silent some 2.4 s later, before the track's 4 s are over.
run_sound(status output errors --music ${track} --seconds 5)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "status ${status}: ${output}${errors}")
endif()
expect_line("${output}" "start 0.00 music \"${track}\"")
music_stop("${output}" whole)
if(whole LESS 400 OR whole GREATER 412)
  message(FATAL_ERROR "the 4.03 s track stopped at ${whole} hundredths:\n${output}")
endif()
run_sound(status output errors --music ${track} --fade-at 1 --seconds 5)
music_stop("${output}" faded)
if(faded LESS 320 OR faded GREATER 350)
  message(FATAL_ERROR "the faded track stopped at ${faded} hundredths:\n${output}")
endif()

# A missing sound and a track that is no MPEG audio are named; the rest plays.
run_sound(status output errors --play "sounds\\none.wav" --play ${stereo} --music ${mono} --seconds 0.2)
if(NOT status EQUAL 1 OR NOT errors MATCHES "none\\.wav" OR NOT errors MATCHES "python_mono8\\.wav")
  message(FATAL_ERROR "status ${status}: ${output}${errors}")
endif()
expect_line("${output}" "start 0.00 0 \"${stereo}\"")

# A WAV whose RIFF size claims far more than its 36 bytes, with no data
# chunk: the chunks are sought within the file, and the sample is refused.
file(COPY ${FIXTURES}/sound/riff_size_past_end.wav DESTINATION ${WORK}/data/data.pmp/sounds)
run_sound(status output errors --play "sounds\\riff_size_past_end.wav" --play ${stereo} --seconds 0.2)
if(NOT status EQUAL 1 OR NOT errors MATCHES "riff_size_past_end\\.wav")
  message(FATAL_ERROR "status ${status}: ${output}${errors}")
endif()
expect_line("${output}" "start 0.00 0 \"${stereo}\"")

# An MPEG audio track whose second frame names another sample rate than the
# first is no track of one layout: refused, naming it.
file(COPY ${FIXTURES}/sound/second_frame_other_rate.mp2 DESTINATION ${WORK}/data/data.pmp/sounds)
run_sound(status output errors --music "sounds\\second_frame_other_rate.mp2" --play ${stereo} --seconds 0.2)
if(NOT status EQUAL 1 OR NOT errors MATCHES "second_frame_other_rate\\.mp2")
  message(FATAL_ERROR "status ${status}: ${output}${errors}")
endif()
