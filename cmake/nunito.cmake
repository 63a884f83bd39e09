# The Nunito faces of the grown-ups' screens come from scripts/fetch_fonts (run by scripts/setup)
# and are copied with their licence into the generated resources. Without them the screens use
# the default font.
set(NUNITO_CACHE ${CMAKE_CURRENT_LIST_DIR}/../.cache/fonts/nunito)
set(NUNITO_TARGET ${CMAKE_BINARY_DIR}/generated/resources/PellmoorAccount)
set(NUNITO_FILES)
foreach(file Nunito-Black.ttf Nunito-Bold.ttf OFL.txt)
  if(EXISTS ${NUNITO_CACHE}/${file})
    add_custom_command(
      OUTPUT ${NUNITO_TARGET}/${file}
      COMMAND ${CMAKE_COMMAND} -E copy ${NUNITO_CACHE}/${file} ${NUNITO_TARGET}/${file}
      DEPENDS ${NUNITO_CACHE}/${file}
      VERBATIM)
    list(APPEND NUNITO_FILES ${NUNITO_TARGET}/${file})
  endif()
endforeach()
if(NOT NUNITO_FILES)
  message(STATUS "Nunito not fetched (scripts/fetch_fonts); the grown-ups' screens use the default font")
endif()
add_custom_target(nunito_fonts ALL DEPENDS ${NUNITO_FILES})
add_dependencies(horlune nunito_fonts)
