# The browser build (emscripten): the libraries come from the prefix scripts/web-libs
# builds (RS_WEB_PREFIX), the page from engine/platform/web. Included from the root
# CMakeLists in place of the desktop's package lookups.
set(RS_WEB_PREFIX "" CACHE PATH "The prefix of the libraries scripts/web-libs built")
if(NOT EXISTS "${RS_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "RS_WEB_PREFIX (\"${RS_WEB_PREFIX}\") holds no web libraries: run scripts/web-libs")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${RS_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${RS_WEB_PREFIX}")

# A throw aborts without these; the engine's boundaries catch what they throw.
add_compile_options(-fexceptions)
# libc++ 13 has only <experimental/coroutine> (engine/core/Coroutine.h), which clang 14 calls deprecated.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3 REQUIRED)

# The target the desktop build gets from pkg-config. The SDL2 headers come before
# emscripten's own SDL 1 headers.
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE "${RS_WEB_PREFIX}/include/SDL2")
# The mixer is named by path: -lSDL2_mixer would ask for emscripten's port.
foreach(lib SDL2_mixer SDL2_image SDL2_ttf freetype SDL2)
  target_link_libraries(PkgConfig::SDL2 INTERFACE "${RS_WEB_PREFIX}/lib/lib${lib}.a")
endforeach()
add_library(box2d STATIC IMPORTED)
set_target_properties(box2d PROPERTIES IMPORTED_LOCATION "${RS_WEB_PREFIX}/lib/libbox2d.a"
  INTERFACE_INCLUDE_DIRECTORIES "${RS_WEB_PREFIX}/include")

set(RS_WEB_DIR "${CMAKE_SOURCE_DIR}/engine/platform/web")
set(RS_WEB_FONTS "/usr/share/fonts/truetype/dejavu" CACHE PATH "The fonts the page carries (the desktop's default face)")

# The page: the game's JS and wasm, its data (content and fonts) and index.html. Set
# once the root folder has made the game's target.
function(rs_web_page)
  set_property(TARGET riddlestage APPEND PROPERTY LINK_OPTIONS
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=1048576
    -sFORCE_FILESYSTEM=1 -lidbfs.js
    # Audio from SDL's own tree needs these (the port adds them); the page's script sets ENV.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${RS_WEB_DIR}/library-functions.json"
    "-sEXPORTED_RUNTIME_METHODS=['callMain']"
    -sENVIRONMENT=web
    --pre-js "${RS_WEB_DIR}/riddlestage.pre.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content")
  # The desktop's default face, where the desktop finds it, so labels look the same.
  foreach(face DejaVuSans.ttf DejaVuSans-Bold.ttf)
    set_property(TARGET riddlestage APPEND PROPERTY LINK_OPTIONS "SHELL:--preload-file ${RS_WEB_FONTS}/${face}@${RS_WEB_FONTS}/${face}")
  endforeach()
  set_target_properties(riddlestage PROPERTIES SUFFIX ".js" LINK_DEPENDS "${RS_WEB_DIR}/riddlestage.pre.js")
endfunction()
configure_file("${RS_WEB_DIR}/index.html" "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/index.html" COPYONLY)
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL rs_web_page)

# The number tests on the browser's C++ library, run under node.
if(RS_BUILD_TESTS AND EXISTS /usr/src/googletest/CMakeLists.txt)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
  add_executable(rs_web_tests
    "${CMAKE_SOURCE_DIR}/tests/engine/json/FloatTextTest.cpp"
    "${CMAKE_SOURCE_DIR}/tests/engine/core/TextFormatTest.cpp"
    "${CMAKE_SOURCE_DIR}/tests/engine/core/UniformDrawTest.cpp"
    "${CMAKE_SOURCE_DIR}/tests/engine/json/JsonTest.cpp")
  target_link_libraries(rs_web_tests PRIVATE rs_engine gtest gtest_main)
  target_link_options(rs_web_tests PRIVATE -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=node -sNODERAWFS=1)
  set_target_properties(rs_web_tests PROPERTIES SUFFIX ".js")
  enable_testing()
  add_test(NAME web.numbers COMMAND /usr/bin/node --no-experimental-fetch $<TARGET_FILE:rs_web_tests>)
endif()
