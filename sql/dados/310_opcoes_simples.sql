-- Gerado por sql/dados/gerar.py (não editar à mão). Fonte: as opções 1 a 6 do Simples.
INSERT INTO SVADBT02_TIPO_OPCAO_SIMPLES (NU_SIMPLES, DE_SIMPLES) VALUES (1, 'Não Optante');
INSERT INTO SVADBT02_TIPO_OPCAO_SIMPLES (NU_SIMPLES, DE_SIMPLES) VALUES (2, 'Optante');
INSERT INTO SVADBT02_TIPO_OPCAO_SIMPLES (NU_SIMPLES, DE_SIMPLES) VALUES (3, 'Optante - faturamento anual superior a R$ 1.200.000,00');
INSERT INTO SVADBT02_TIPO_OPCAO_SIMPLES (NU_SIMPLES, DE_SIMPLES) VALUES (4, 'Não Optante - Produtor Rural Pessoa Física (CEI e FPAS 604) com faturamento anual superior a R$ 1.200.000,00');
INSERT INTO SVADBT02_TIPO_OPCAO_SIMPLES (NU_SIMPLES, DE_SIMPLES) VALUES (5, 'Não Optante - Empresa com liminar para não recolhimento da Contribuição Social (Lei Complementar nº 110/01)');
INSERT INTO SVADBT02_TIPO_OPCAO_SIMPLES (NU_SIMPLES, DE_SIMPLES) VALUES (6, 'Optante - faturamento anual superior a R$ 1.200.000,00 - Empresa com liminar para não recolhimento da Contribuição Social (Lei Complementar nº 110/01)');
