# Private Firebird root beside the executable: the system's engine, plugins and
# character sets, with a firebird.conf of ours (SuperClassic, so that the
# program and tolv-cli can attach the same database file at the same time).
get_filename_component(_fb_libdir "${FBCLIENT_LIBRARY}" DIRECTORY)
set(TOLV_FIREBIRD_SYSTEM_ROOT "${_fb_libdir}/firebird/3.0" CACHE PATH
  "Firebird 3 root of the system installation (plugins, intl, firebird.msg)")
if(NOT EXISTS "${TOLV_FIREBIRD_SYSTEM_ROOT}/plugins")
  message(FATAL_ERROR "Firebird 3 engine not found under ${TOLV_FIREBIRD_SYSTEM_ROOT}; install firebird3.0-server-core")
endif()
set(_fbroot ${TOLV_RUNTIME_DIR}/firebird)
file(MAKE_DIRECTORY ${_fbroot})
foreach(_item plugins intl UDF firebird.msg plugins.conf)
  if(EXISTS "${TOLV_FIREBIRD_SYSTEM_ROOT}/${_item}")
    file(CREATE_LINK "${TOLV_FIREBIRD_SYSTEM_ROOT}/${_item}" "${_fbroot}/${_item}" SYMBOLIC)
  endif()
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/cmake/firebird.conf ${_fbroot}/firebird.conf COPYONLY)
configure_file(${CMAKE_SOURCE_DIR}/cmake/MIRZ.ini ${TOLV_RUNTIME_DIR}/MIRZ.ini COPYONLY)
configure_file(${CMAKE_SOURCE_DIR}/cmake/confServer.txt ${TOLV_RUNTIME_DIR}/confServer.txt COPYONLY)
file(MAKE_DIRECTORY ${TOLV_RUNTIME_DIR}/BD ${TOLV_RUNTIME_DIR}/Arquivos)
