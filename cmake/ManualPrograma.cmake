# Writes a manual page from its template, with the program's own help text in
# place of @AJUDA@ (and @AJUDA_MOVIMENTO@, @AJUDA_COMPLEMENTO@ for tolv-cli), so
# that the page lists every command the program knows; then compresses it.
# Arguments: PROGRAMA, MODELO (the .in file), SAIDA (the .gz to write), VERSAO.
function(_ajuda _var)
  execute_process(COMMAND "${PROGRAMA}" ${ARGN} OUTPUT_VARIABLE _texto ERROR_VARIABLE _erro
                  RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0 AND NOT _rc EQUAL 2)
    message(FATAL_ERROR "${PROGRAMA} ${ARGN}: ${_rc} ${_erro}")
  endif()
  string(STRIP "${_texto}" _texto)
  # Plain text inside .nf: backslashes escaped, no line read as a request.
  string(REPLACE "\\" "\\e" _texto "${_texto}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" _texto "${_texto}")
  set(${_var} "${_texto}" PARENT_SCOPE)
endfunction()

file(READ "${MODELO}" _pagina)
_ajuda(_geral --help)
string(REPLACE "@AJUDA@" "${_geral}" _pagina "${_pagina}")
if(_pagina MATCHES "@AJUDA_MOVIMENTO@")
  _ajuda(_movimento movimento --help)
  string(REPLACE "@AJUDA_MOVIMENTO@" "${_movimento}" _pagina "${_pagina}")
endif()
if(_pagina MATCHES "@AJUDA_COMPLEMENTO@")
  _ajuda(_complemento complemento --help)
  string(REPLACE "@AJUDA_COMPLEMENTO@" "${_complemento}" _pagina "${_pagina}")
endif()
string(REPLACE "@PROJECT_VERSION@" "${VERSAO}" _pagina "${_pagina}")
string(REGEX REPLACE "\\.gz$" "" _texto "${SAIDA}")
file(WRITE "${_texto}" "${_pagina}")
execute_process(COMMAND gzip -9nf "${_texto}" RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "gzip ${_texto} falhou")
endif()
