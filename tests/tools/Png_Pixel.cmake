# Reads pixels of the PNG files our Png_File writer makes: one IDAT chunk
# holding a zlib stream of stored deflate blocks of at most 65535 bytes,
# each row a filter byte 0 and then red, green, blue. So a pixel lies at a
# computable offset and no decoder is needed.

# The image's width and height from the header chunk.
function(png_size file out_width out_height)
  file(READ ${file} header OFFSET 16 LIMIT 8 HEX)
  string(SUBSTRING "${header}" 0 8 width_hex)
  string(SUBSTRING "${header}" 8 8 height_hex)
  math(EXPR width "0x${width_hex}")
  math(EXPR height "0x${height_hex}")
  set(${out_width} ${width} PARENT_SCOPE)
  set(${out_height} ${height} PARENT_SCOPE)
endfunction()

# The pixel at (x, y) as six lower-case hex digits, red first.
function(png_pixel file x y out)
  png_size(${file} width height)
  if(x LESS 0 OR y LESS 0 OR NOT x LESS width OR NOT y LESS height)
    message(FATAL_ERROR "pixel (${x}, ${y}) lies outside ${file} (${width} x ${height})")
  endif()
  # Offset in the raw rows; then the signature (8), the header chunk (25),
  # the IDAT length and type (8), the zlib header (2) and the five-byte
  # header of each stored block up to and including the pixel's.
  math(EXPR raw "${y} * (${width} * 3 + 1) + 1 + ${x} * 3")
  # A pixel may straddle two blocks; read its bytes one by one.
  set(colour "")
  foreach(i 0 1 2)
    math(EXPR byte_raw "${raw} + ${i}")
    math(EXPR byte_offset "43 + 5 * (${byte_raw} / 65535 + 1) + ${byte_raw}")
    file(READ ${file} byte OFFSET ${byte_offset} LIMIT 1 HEX)
    string(APPEND colour ${byte})
  endforeach()
  set(${out} ${colour} PARENT_SCOPE)
endfunction()

# Fails unless the pixel at (x, y) has the colour (six hex digits).
function(expect_pixel file x y colour what)
  png_pixel(${file} ${x} ${y} found)
  string(TOLOWER "${colour}" wanted)
  if(NOT found STREQUAL wanted)
    message(FATAL_ERROR "${what}: pixel (${x}, ${y}) of ${file} is ${found}, not ${wanted}")
  endif()
endfunction()

# Fails when the pixel at (x, y) has the colour.
function(expect_not_pixel file x y colour what)
  png_pixel(${file} ${x} ${y} found)
  string(TOLOWER "${colour}" unwanted)
  if(found STREQUAL unwanted)
    message(FATAL_ERROR "${what}: pixel (${x}, ${y}) of ${file} is ${found}")
  endif()
endfunction()

# The number of pixels of the colour on row y from x0 up to x1 (exclusive).
function(count_row_pixels file y x0 x1 colour out)
  string(TOLOWER "${colour}" wanted)
  set(count 0)
  math(EXPR last "${x1} - 1")
  foreach(x RANGE ${x0} ${last})
    png_pixel(${file} ${x} ${y} found)
    if(found STREQUAL wanted)
      math(EXPR count "${count} + 1")
    endif()
  endforeach()
  set(${out} ${count} PARENT_SCOPE)
endfunction()
