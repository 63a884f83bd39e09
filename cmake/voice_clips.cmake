# The voices' clips are made at build time from the manifests
# resources/Language/<voice>/VoiceOvers/VoiceClips.json with espeak-ng and sox, into a second
# resources tree in the build folder. A voice is made again only when its manifest or the maker
# changes; the voices are made side by side, each with several clips at once.

find_program(ESPEAK_NG_PROGRAM espeak-ng REQUIRED)
find_program(SOX_PROGRAM sox REQUIRED)

# The engine looks for generated content here, after the source tree's resources.
set(HORLUNE_GENERATED_RESOURCES ${CMAKE_BINARY_DIR}/generated/resources)

add_executable(voice_clip_maker ${CMAKE_CURRENT_LIST_DIR}/../tools/voice_clip_maker.cpp)
target_link_libraries(voice_clip_maker PRIVATE nlohmann_json::nlohmann_json)

file(GLOB VOICE_MANIFESTS CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/resources/Language/*/VoiceOvers/VoiceClips.json)
set(VOICE_STAMPS)
foreach(manifest IN LISTS VOICE_MANIFESTS)
  get_filename_component(voice_folder ${manifest} DIRECTORY)
  get_filename_component(voice_folder ${voice_folder} DIRECTORY)
  get_filename_component(voice ${voice_folder} NAME)
  set(stamp ${CMAKE_BINARY_DIR}/voice_clips/${voice}.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND voice_clip_maker
      --espeak ${ESPEAK_NG_PROGRAM} --sox ${SOX_PROGRAM}
      --manifest ${manifest}
      --out ${HORLUNE_GENERATED_RESOURCES}/Language/${voice}/VoiceOvers
      --stamp ${stamp}
    DEPENDS ${manifest} voice_clip_maker
    COMMENT "Making the voice clips of ${voice}"
    VERBATIM)
  list(APPEND VOICE_STAMPS ${stamp})
endforeach()
add_custom_target(voice_clips ALL DEPENDS ${VOICE_STAMPS})
