add_test(NAME runner.trace COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/runner/check_runner.py $<TARGET_FILE:ostrel>)
