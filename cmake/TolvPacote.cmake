# The Debian package (cpack -G DEB, or scripts/pacote.sh): the programs in
# /usr/bin, the templates a user's folders are made from in /usr/share/tolv,
# the menu entry, icons, AppStream metadata, manual pages and bash completion.
# Installed, each user works in $XDG_DATA_HOME/tolv (see src/store/unTAmbiente.h).
set(_pacote ${CMAKE_SOURCE_DIR}/pacote)
set(_gerado ${CMAKE_BINARY_DIR}/pacote)
file(MAKE_DIRECTORY ${_gerado})

# Manual pages from the programs' own help, and the compressed changelog.
set(_manuais)
foreach(_programa tolv-cli tolv-criabd)
  add_custom_command(
    OUTPUT ${_gerado}/${_programa}.1.gz
    COMMAND ${CMAKE_COMMAND} -DPROGRAMA=$<TARGET_FILE:${_programa}> -DMODELO=${_pacote}/${_programa}.1.in
            -DSAIDA=${_gerado}/${_programa}.1.gz -DVERSAO=${PROJECT_VERSION}
            -P ${CMAKE_SOURCE_DIR}/cmake/ManualPrograma.cmake
    DEPENDS ${_programa} ${_pacote}/${_programa}.1.in ${CMAKE_SOURCE_DIR}/cmake/ManualPrograma.cmake
    COMMENT "Manual de ${_programa}"
    VERBATIM)
  list(APPEND _manuais ${_gerado}/${_programa}.1.gz)
endforeach()
configure_file(${_pacote}/tolv.1 ${_gerado}/tolv.1 @ONLY)
configure_file(${_pacote}/changelog ${_gerado}/changelog @ONLY)
configure_file(${_pacote}/tolv.metainfo.xml ${_gerado}/example.novra.tolv.metainfo.xml @ONLY)
add_custom_command(
  OUTPUT ${_gerado}/tolv.1.gz ${_gerado}/changelog.gz
  COMMAND gzip -9nkf ${_gerado}/tolv.1 ${_gerado}/changelog
  DEPENDS ${_gerado}/tolv.1 ${_gerado}/changelog
  VERBATIM)
add_custom_target(pacote_arquivos ALL DEPENDS ${_manuais} ${_gerado}/tolv.1.gz ${_gerado}/changelog.gz)

install(TARGETS tolv tolv-cli tolv-criabd RUNTIME DESTINATION bin)
# The sealing library, loaded by the program at run time.
install(TARGETS tvlselo LIBRARY DESTINATION lib/${CMAKE_LIBRARY_ARCHITECTURE}/tolv)
install(FILES ${TOLV_TEMPLATE_DB} DESTINATION share/tolv/BD)
install(FILES cmake/MIRZ.ini cmake/confServer.txt DESTINATION share/tolv)
install(FILES cmake/firebird.conf DESTINATION share/tolv/firebird)
# The private Firebird root of each user links to the system's engine.
foreach(_item plugins intl UDF firebird.msg plugins.conf)
  if(EXISTS "${TOLV_FIREBIRD_SYSTEM_ROOT}/${_item}")
    file(RELATIVE_PATH _alvo /usr/share/tolv/firebird "${TOLV_FIREBIRD_SYSTEM_ROOT}/${_item}")
    file(CREATE_LINK ${_alvo} ${_gerado}/firebird-${_item} SYMBOLIC)
    install(FILES ${_gerado}/firebird-${_item} DESTINATION share/tolv/firebird RENAME ${_item})
  endif()
endforeach()
install(DIRECTORY ${TOLV_RUNTIME_DIR}/Arquivos/Exemplos/ DESTINATION share/tolv/Exemplos)
install(DIRECTORY sql/schema sql/dados DESTINATION share/tolv/sql FILES_MATCHING PATTERN "*.sql")
install(FILES ${_pacote}/tolv.desktop DESTINATION share/applications)
install(FILES ${_gerado}/example.novra.tolv.metainfo.xml DESTINATION share/metainfo)
install(FILES ${_pacote}/tolv.svg DESTINATION share/icons/hicolor/scalable/apps)
foreach(_tamanho 16 32 48 64 128 256)
  install(FILES ${_pacote}/icones/${_tamanho}/tolv.png DESTINATION share/icons/hicolor/${_tamanho}x${_tamanho}/apps)
endforeach()
install(FILES ${_gerado}/tolv.1.gz ${_manuais} DESTINATION share/man/man1)
install(FILES ${_pacote}/tolv-cli.bash-completion DESTINATION share/bash-completion/completions RENAME tolv-cli)
install(FILES ${_pacote}/copyright ${_gerado}/changelog.gz DESTINATION share/doc/tolv)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tolv)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "Equipe TOLV Eletrônica <tolv@novra.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "depósitos rescisórios do fundo VADR para empregadores e contadores")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "TOLV Eletrônica é o programa de mesa de empregadores e contadores: cadastro\n\
de empresas, trabalhadores e vínculos, importação da folha de pagamento,\n\
depósitos rescisórios, arquivo rescisório selado com guias de código de\n\
barras, arquivos de retorno do operador, relatórios e backup.\n\
Cada usuário trabalha no seu próprio banco, em ~/.local/share/tolv.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The embedded engine is a plugin of the client library, not a linked one;
# the rest follows from the linked libraries.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "firebird3.0-server-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
