# The app bundle in the build tree (QUILLORY_BUNDLE_DIR): the files of resources/ copied as they are, plus what the
# build's generators write there (tools/icon-images: the pictures and capinsets.json; tools/emoji-faces: the face
# pictures, FaceList.plist and EmojisList.plist; tools/city-map: maps/; tools/fake-service/pictures: the fake
# service's picture pack). `bundle_resources` stands for all of it:
# the app, the fake service program and every test executable depend on it, so whatever reads the bundle finds it
# complete. Only the two readers of the bundle's path are compiled with it, so a build elsewhere shares every other
# object with this one.
target_compile_definitions(foundation PRIVATE QUILLORY_RESOURCE_DIR="${QUILLORY_BUNDLE_DIR}")
target_compile_definitions(quillory-fake-service PRIVATE QUILLORY_RESOURCE_DIR="${QUILLORY_BUNDLE_DIR}")
file(GLOB_RECURSE bundle_files CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/resources
  ${PROJECT_SOURCE_DIR}/resources/*)
set(bundle_copies "")
foreach(file IN LISTS bundle_files)
  if(file MATCHES "(^|/)\\.")
    continue()
  endif()
  add_custom_command(OUTPUT ${QUILLORY_BUNDLE_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/resources/${file} ${QUILLORY_BUNDLE_DIR}/${file}
    DEPENDS ${PROJECT_SOURCE_DIR}/resources/${file}
    VERBATIM)
  list(APPEND bundle_copies ${QUILLORY_BUNDLE_DIR}/${file})
endforeach()
add_custom_target(bundle_resources ALL DEPENDS ${bundle_copies})
add_dependencies(bundle_resources icon_pictures emoji_faces_resources city_map_data fake_picture_pack)
