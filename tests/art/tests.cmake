# Rendered pictures: present, real PNG/JPEG, exactly the manifest's size; no unlisted source.
if(TARGET art)
  add_test(NAME art.rendered_sizes
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/art/check_art.py
            --art ${CMAKE_SOURCE_DIR}/art
            --gen ${CMAKE_BINARY_DIR}/art-gen
            --resources ${OSTREL_RESOURCES_DIR}
            --assets ${CMAKE_SOURCE_DIR}/assets)
endif()
# Words in pictures stay inside them, fitted by their real width.
if(TARGET art)
  add_test(NAME art.text_inside_pictures
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/art/check_text_edges.py
            --art ${CMAKE_SOURCE_DIR}/art --gen ${CMAKE_BINARY_DIR}/art-gen)
endif()
# The art step's stamps: new encoder settings or a changed source render again, nothing else does.
if(TARGET art)
  add_test(NAME art.render_stamps COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/test_render.py)
  set_tests_properties(art.render_stamps PROPERTIES ENVIRONMENT "OSTREL_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endif()
# A picture both languages show writes no word of one language alone; the hall's, none at all.
add_test(NAME art.words_in_both_languages
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/art/check_words.py --art ${CMAKE_SOURCE_DIR}/art)
# Faces in story pictures stay out of the panel each keeps for the page text.
add_test(NAME art.faces_clear_of_story_text
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/art/check_faces.py --art ${CMAKE_SOURCE_DIR}/art)
# Pictures draw nothing but their ground under the buttons laid over them.
if(TARGET art)
  add_test(NAME art.clear_under_buttons
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/art/check_clear_under_buttons.py
            --art ${CMAKE_SOURCE_DIR}/art)
endif()
