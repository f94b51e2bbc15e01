# gantrybell_module(<name> DEPS <targets...> [ROOMS <subfolders...>])
# Builds every .cpp in the calling folder and in the named subfolders (the
# rooms of a large module; other subfolders are libraries of their own) into
# the static library <name>, with include root src/ so headers are named
# "module/file.h" or "module/room/file.h".
function(gantrybell_module name)
  cmake_parse_arguments(M "" "" "DEPS;ROOMS" ${ARGN})
  set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(room IN LISTS M_ROOMS)
    list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${room}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  if(NOT sources)
    # A module that is still all headers.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${M_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  target_link_libraries(${name} PUBLIC ${M_DEPS})
endfunction()

# gantrybell_tests(<module> LIBS <targets...>)
# One GoogleTest executable per module from tests/<module>/*.cpp.
function(gantrybell_tests module)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${module}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${module}_tests ${sources})
  target_compile_options(${module}_tests PRIVATE -Wall -Wextra)
  target_link_libraries(${module}_tests PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${module}_tests DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "GANTRYBELL_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/data")
endfunction()
