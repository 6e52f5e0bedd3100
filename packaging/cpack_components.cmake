# Read by cpack for each package it writes: the .tar.gz gets the static
# programs, the .deb the dynamic ones; both get the manuals and the docs.
list(GET CPACK_INSTALL_CMAKE_PROJECTS 0 build)
list(GET CPACK_INSTALL_CMAKE_PROJECTS 1 project)
if(CPACK_GENERATOR STREQUAL "TGZ")
  set(programs static_programs)
else()
  set(programs programs)
endif()
set(CPACK_INSTALL_CMAKE_PROJECTS "${build};${project};${programs};/;${build};${project};docs;/")
