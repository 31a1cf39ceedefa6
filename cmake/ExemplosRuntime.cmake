# Copies the example payroll files into the runtime folder (Arquivos/Exemplos),
# with the header's payment date (columns 292-299) moved to the first payment
# date of the index edition loaded in the runtime database, so that they import
# as they are. Arguments: TOLVCLI, PASTA (runtime folder), ORIGEM (examples/).
execute_process(
  COMMAND "${TOLVCLI}" --pasta "${PASTA}" consultar
          "SELECT MIN(DT_RECOLHIMENTO_PRORATA) AS D FROM SVADBT18_INDICE_PRORATA"
  OUTPUT_VARIABLE _saida RESULT_VARIABLE _rc ERROR_QUIET)
set(_data "")
if(_rc EQUAL 0 AND _saida MATCHES "\n([0-9][0-9])/([0-9][0-9])/([0-9][0-9][0-9][0-9])")
  set(_data "${CMAKE_MATCH_1}${CMAKE_MATCH_2}${CMAKE_MATCH_3}")
endif()
foreach(_rel TOLV.RE com-erros/TOLV.RE LEIAME.md)
  set(_destino "${PASTA}/Arquivos/Exemplos/${_rel}")
  get_filename_component(_dir "${_destino}" DIRECTORY)
  file(MAKE_DIRECTORY "${_dir}")
  file(READ "${ORIGEM}/${_rel}" _conteudo)
  if(_rel MATCHES "TOLV.RE$" AND _data)
    string(SUBSTRING "${_conteudo}" 0 291 _antes)
    string(SUBSTRING "${_conteudo}" 299 -1 _depois)
    set(_conteudo "${_antes}${_data}${_depois}")
  endif()
  if(_rel MATCHES "TOLV.RE$")
    # Reading as text drops the CR of each line: the records end in CR LF again.
    string(REPLACE "\n" "\r\n" _conteudo "${_conteudo}")
  endif()
  file(WRITE "${_destino}.novo" "${_conteudo}")
  file(RENAME "${_destino}.novo" "${_destino}")
endforeach()
