-- Gerado por sql/dados/gerar.py (não editar à mão). Fonte: os tipos de arquivo trocados pelo sistema.
INSERT INTO SVADBT12_TIPO_ARQUIVO (NU_ARQUIVO, DE_ARQUIVO) VALUES (1, 'Arquivo Folha de Pagamento');
INSERT INTO SVADBT12_TIPO_ARQUIVO (NU_ARQUIVO, DE_ARQUIVO) VALUES (2, 'Arquivo Saldo Rescisório');
INSERT INTO SVADBT12_TIPO_ARQUIVO (NU_ARQUIVO, DE_ARQUIVO) VALUES (3, 'Arquivo Rescisório');
INSERT INTO SVADBT12_TIPO_ARQUIVO (NU_ARQUIVO, DE_ARQUIVO) VALUES (4, 'Arquivo Chave de Identificação');
INSERT INTO SVADBT12_TIPO_ARQUIVO (NU_ARQUIVO, DE_ARQUIVO) VALUES (5, 'Arquivo Guias Processadas');
INSERT INTO SVADBT12_TIPO_ARQUIVO (NU_ARQUIVO, DE_ARQUIVO) VALUES (6, 'Solicitação de Reenvio de Guias Processadas');
INSERT INTO SVADBT12_TIPO_ARQUIVO (NU_ARQUIVO, DE_ARQUIVO) VALUES (7, 'Solicitação de Saldo Rescisório');
INSERT INTO SVADBT12_TIPO_ARQUIVO (NU_ARQUIVO, DE_ARQUIVO) VALUES (8, 'Arquivo Reenvio Rejeitado');
INSERT INTO SVADBT12_TIPO_ARQUIVO (NU_ARQUIVO, DE_ARQUIVO) VALUES (9, 'Arquivo Rescisório Complementar');
