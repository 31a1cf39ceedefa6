-- Gerado por sql/dados/gerar.py (não editar à mão). Fonte: codigos_movimentacao.csv (movimentos de rescisão), I5 e I6 acrescentados.
INSERT INTO SVADBT07_TIPO_MOVIMENTACAO (CO_MOVIMENTACAO, DE_MOVIMENTACAO) VALUES ('I1', 'Rescisão sem justa causa, por iniciativa do empregador, inclusive rescisão antecipada do contrato a termo');
INSERT INTO SVADBT07_TIPO_MOVIMENTACAO (CO_MOVIMENTACAO, DE_MOVIMENTACAO) VALUES ('I2', 'Rescisão por culpa recíproca ou força maior');
INSERT INTO SVADBT07_TIPO_MOVIMENTACAO (CO_MOVIMENTACAO, DE_MOVIMENTACAO) VALUES ('I3', 'Rescisão por término do contrato a termo');
INSERT INTO SVADBT07_TIPO_MOVIMENTACAO (CO_MOVIMENTACAO, DE_MOVIMENTACAO) VALUES ('I4', 'Rescisão sem justa causa do contrato de trabalho do empregado doméstico, por iniciativa do empregador');
INSERT INTO SVADBT07_TIPO_MOVIMENTACAO (CO_MOVIMENTACAO, DE_MOVIMENTACAO) VALUES ('I5', 'Rescisão do contrato de trabalho por acordo entre as partes (art. 484-A da CLT), a partir de 11/11/2017');
INSERT INTO SVADBT07_TIPO_MOVIMENTACAO (CO_MOVIMENTACAO, DE_MOVIMENTACAO) VALUES ('I6', 'Rescisão antecipada, por acordo entre as partes, do contrato de trabalho por prazo determinado (Lei nº 9.601/98), a partir de 11/11/2017');
INSERT INTO SVADBT07_TIPO_MOVIMENTACAO (CO_MOVIMENTACAO, DE_MOVIMENTACAO) VALUES ('L', 'Outros motivos de rescisão do contrato de trabalho');
