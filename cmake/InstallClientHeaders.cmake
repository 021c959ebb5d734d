# Run by `cmake --install`: copies the headers a client includes, app/PetEngine.h and
# platform/win/HostWindow.h and every header of ours they include, as the compiler finds them, to
# <prefix>/include/petengine. Needs PET_SOURCE_DIR and PET_CXX_COMPILER.
execute_process(
  COMMAND ${PET_CXX_COMPILER} -std=c++20 -MM -I. app/PetEngine.h platform/win/HostWindow.h
  WORKING_DIRECTORY ${PET_SOURCE_DIR}
  OUTPUT_VARIABLE dependencies
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cannot list the client headers")
endif()
string(REPLACE "\\\n" " " dependencies "${dependencies}")
string(REGEX REPLACE "[^ \n]+\\.o:" " " dependencies "${dependencies}")
string(REGEX MATCHALL "[^ \n]+\\.h" headers "${dependencies}")
list(REMOVE_DUPLICATES headers)
foreach(header ${headers})
  get_filename_component(folder ${header} DIRECTORY)
  file(INSTALL ${PET_SOURCE_DIR}/${header} DESTINATION ${CMAKE_INSTALL_PREFIX}/include/petengine/${folder})
endforeach()
