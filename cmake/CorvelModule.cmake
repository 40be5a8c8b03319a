# corvel_alvo_module(TARGET LIBS ...)
# The module of a feature folder of alvo_exe: its module_*.cpp files, built
# apart from the folder's logic library (which stays free of the module
# registry) and linked by the session.
function(corvel_alvo_module target)
  cmake_parse_arguments(M "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/module_*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/module_*.hpp)
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC corvel_alvo_noyau ${M_LIBS})
endfunction()

# The sources of a feature folder without its module files.
macro(corvel_sans_module var)
  list(FILTER ${var} EXCLUDE REGEX "/module_[^/]*$")
endmacro()
