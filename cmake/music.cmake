# Music and sound effects are synthesised at build time from our own scores
# (tools/music/scores/<resource path>.score) into the generated resources tree, where the engine
# finds them after the source tree's resources. A clip is made again only when its score or the
# synthesiser changes.

file(GLOB MUSIC_TOOL_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/../tools/music/*.cpp)
add_executable(horlune_music ${MUSIC_TOOL_SOURCES})

set(MUSIC_SCORE_ROOT ${CMAKE_CURRENT_LIST_DIR}/../tools/music/scores)
cmake_path(NORMAL_PATH MUSIC_SCORE_ROOT)
file(GLOB_RECURSE MUSIC_SCORES CONFIGURE_DEPENDS ${MUSIC_SCORE_ROOT}/*.score)
set(MUSIC_CLIPS)
foreach(score IN LISTS MUSIC_SCORES)
  file(RELATIVE_PATH clip_path ${MUSIC_SCORE_ROOT} ${score})
  string(REGEX REPLACE "\\.score$" ".wav" clip_path ${clip_path})
  set(clip ${CMAKE_BINARY_DIR}/generated/resources/${clip_path})
  add_custom_command(
    OUTPUT ${clip}
    COMMAND horlune_music ${score} ${clip}
    DEPENDS ${score} horlune_music
    COMMENT "Synthesising ${clip_path}"
    VERBATIM)
  list(APPEND MUSIC_CLIPS ${clip})
endforeach()
add_custom_target(music_clips ALL DEPENDS ${MUSIC_CLIPS})
add_dependencies(horlune music_clips)
