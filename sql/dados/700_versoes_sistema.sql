-- Gerado por sql/dados/gerar.py (não editar à mão). Fonte: as versões do sistema (a de data mais recente é a atual).
INSERT INTO SVADBT22_PARAMETRO_SISTEMA (CO_VERSAO_SISTEMA, DT_VERSAO_SISTEMA) VALUES ('3.3.14', DATE '2024-03-04');
INSERT INTO SVADBT22_PARAMETRO_SISTEMA (CO_VERSAO_SISTEMA, DT_VERSAO_SISTEMA) VALUES ('3.3.15', DATE '2025-03-10');
