# Run at install time (see packaging/CMakeLists.txt): puts the game folder's
# delivery beside the installed program — the manifest, every file it names and
# the notices in data/ — and writes the copyright file from the same data/
# folder, so the package always says what it ships.
#
# Set by the caller: GAME_FOLDER (the program's folder in the build, where
# scripts/build_delivery.sh puts the delivery), GAME_DIR (the game folder in the
# package, e.g. opt/gantrybell), DOC_DIR, COPYRIGHT_TEMPLATE, GAME_LICENSE,
# GAME_LICENSE_TEXT and WORK_FOLDER (where the copyright file is written first).

# file(INSTALL) adds DESTDIR itself.
set(root "${CMAKE_INSTALL_PREFIX}")

# A manifest path names a file inside the game folder, or the package is refused.
function(check_inside path)
  if(IS_ABSOLUTE "${path}" OR path MATCHES "(^|/)\\.\\.(/|$)" OR path MATCHES "\\\\")
    message(FATAL_ERROR "desk-delivery.json names ${path}, which is not inside the game folder")
  endif()
endfunction()

# Every file the manifest names, in its place under the game folder.
function(install_delivered manifest)
  file(READ "${manifest}" text)
  string(JSON requests ERROR_VARIABLE bad LENGTH "${text}" requests)
  if(bad)
    message(FATAL_ERROR "${manifest}: ${bad}")
  endif()
  file(INSTALL "${manifest}" DESTINATION "${root}/${GAME_DIR}")
  if(requests EQUAL 0)
    return()
  endif()
  math(EXPR last_request "${requests} - 1")
  foreach(r RANGE ${last_request})
    string(JSON files ERROR_VARIABLE bad LENGTH "${text}" requests ${r} files)
    if(bad OR files EQUAL 0)
      continue()
    endif()
    math(EXPR last_file "${files} - 1")
    foreach(f RANGE ${last_file})
      string(JSON path GET "${text}" requests ${r} files ${f})
      check_inside("${path}")
      get_filename_component(folder "${path}" DIRECTORY)
      file(INSTALL "${GAME_FOLDER}/${path}" DESTINATION "${root}/${GAME_DIR}/${folder}")
    endforeach()
  endforeach()
endfunction()

# TEXT as a DEP-5 field continuation: every line indented, empty lines as " ."
# (twice over, since a run of empty lines overlaps).
function(as_continuation text out)
  string(REPLACE "\r" "" text "${text}")
  string(REGEX REPLACE "^\n+" "" text "${text}")
  string(REGEX REPLACE "\n+$" "" text "${text}")
  string(REPLACE "\n\n" "\n.\n" text "${text}")
  string(REPLACE "\n\n" "\n.\n" text "${text}")
  string(REPLACE "\n" "\n " text " ${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The copyright file: the fonts' holders and licence text from their notices in
# data/, and the names of the other notices there (the sounds' sources).
function(write_copyright)
  file(GLOB ofl_files "${GAME_FOLDER}/data/*_OFL.txt")
  file(GLOB notices RELATIVE "${GAME_FOLDER}/data" "${GAME_FOLDER}/data/*")
  set(holders "")
  foreach(notice IN LISTS ofl_files)
    file(STRINGS "${notice}" holder LIMIT_COUNT 1 REGEX "^Copyright")
    string(REGEX REPLACE "^Copyright( \\([cC]\\))?,? *" "" holder "${holder}")
    list(APPEND holders "${holder}")
  endforeach()
  if(NOT holders)
    set(holders "the typefaces' authors (no font is delivered in this package)")
  endif()
  list(JOIN holders "\n " FONT_COPYRIGHTS)
  # The licence itself, from its title on, without the first notice's holders.
  set(OFL_TEXT " The SIL Open Font License, Version 1.1: see https://openfontlicense.org.")
  if(ofl_files)
    list(GET ofl_files 0 first)
    file(READ "${first}" ofl)
    string(REGEX MATCH "-+\n[^\n]*SIL OPEN FONT LICENSE.*" licence "${ofl}")
    if(licence)
      as_continuation("${licence}" OFL_TEXT)
    endif()
  endif()
  set(SOUND_NOTICES "")
  foreach(notice IN LISTS notices)
    if(NOT notice MATCHES "_OFL\\.txt$")
      list(APPEND SOUND_NOTICES "${notice}")
    endif()
  endforeach()
  if(SOUND_NOTICES)
    list(JOIN SOUND_NOTICES ", " SOUND_NOTICES)
  else()
    set(SOUND_NOTICES "none")
  endif()
  as_continuation("${GAME_LICENSE_TEXT}" GAME_LICENSE_TEXT)
  file(READ "${COPYRIGHT_TEMPLATE}" template)
  string(CONFIGURE "${template}" copyright @ONLY)
  file(WRITE "${WORK_FOLDER}/copyright" "${copyright}")
  file(INSTALL "${WORK_FOLDER}/copyright" DESTINATION "${root}/${DOC_DIR}")
endfunction()

if(EXISTS "${GAME_FOLDER}/desk-delivery.json")
  install_delivered("${GAME_FOLDER}/desk-delivery.json")
endif()
if(IS_DIRECTORY "${GAME_FOLDER}/data")
  file(INSTALL "${GAME_FOLDER}/data" DESTINATION "${root}/${GAME_DIR}")
endif()
write_copyright()
