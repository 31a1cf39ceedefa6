-- Gerado por sql/dados/gerar.py (não editar à mão). Fonte: codigos_saque.csv, código 07 acrescentado.
INSERT INTO SVADBT06_MOTIVO_SAQUE (CO_SAQUE, DE_SAQUE) VALUES ('01', 'Sem justa causa (incl. indireta)');
INSERT INTO SVADBT06_MOTIVO_SAQUE (CO_SAQUE, DE_SAQUE) VALUES ('02', 'Por culpa recíproca ou força maior');
INSERT INTO SVADBT06_MOTIVO_SAQUE (CO_SAQUE, DE_SAQUE) VALUES ('03', 'Extinção total da empresa');
INSERT INTO SVADBT06_MOTIVO_SAQUE (CO_SAQUE, DE_SAQUE) VALUES ('04', 'Extinção do contrato por prazo determinado');
INSERT INTO SVADBT06_MOTIVO_SAQUE (CO_SAQUE, DE_SAQUE) VALUES ('07', 'Rescisão por acordo entre as partes (art. 484-A da CLT)');
INSERT INTO SVADBT06_MOTIVO_SAQUE (CO_SAQUE, DE_SAQUE) VALUES ('23', 'Por falecimento');
