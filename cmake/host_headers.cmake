# A cross build takes the header-only libraries from Debian's packages
# (Asio, CLI11, nlohmann-json) through a folder of links to just those
# headers, so that no Linux system header reaches the target's compiler.
set(_host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${_host_headers})
foreach(_entry asio.hpp asio CLI nlohmann)
  if(NOT EXISTS /usr/include/${_entry})
    message(FATAL_ERROR "/usr/include/${_entry} is missing: run scripts/install-deps.sh")
  endif()
  file(CREATE_LINK /usr/include/${_entry} ${_host_headers}/${_entry} SYMBOLIC)
endforeach()
set(ASIO_INCLUDE_DIR ${_host_headers} CACHE PATH "Standalone Asio's headers" FORCE)
foreach(_target CLI11::CLI11 nlohmann_json::nlohmann_json)
  add_library(${_target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${_target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${_host_headers}
                                              INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${_host_headers})
endforeach()
