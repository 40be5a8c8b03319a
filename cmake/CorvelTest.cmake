# corvel_add_test(NAME name SOURCES ... LIBS ...)
# A GoogleTest executable whose cases are registered with CTest one by one.
# Naming corvel_test_support in LIBS brings the tests' support library in
# (built once, by the first test program that asks for it).
function(corvel_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  if("corvel_test_support" IN_LIST T_LIBS AND NOT TARGET corvel_test_support)
    add_subdirectory(${CMAKE_SOURCE_DIR}/tests/support ${CMAKE_BINARY_DIR}/tests/support)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  target_compile_definitions(${T_NAME} PRIVATE
    CORVEL_SHARED_DATA="${CORVEL_SHARED_DATA}"
    CORVEL_DATA_DIR="${CORVEL_DATA_DIR}"
    CORVEL_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${T_NAME}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()
