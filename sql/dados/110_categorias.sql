-- Gerado por sql/dados/gerar.py (não editar à mão). Fonte: categorias_trabalhador.csv (categorias com direito ao VADR).
INSERT INTO SVADBT04_CATEGORIA_EMPREGADO (NU_CATEGORIA, DE_CATEGORIA, IC_CTPS) VALUES (1, 'Empregado', 'S');
INSERT INTO SVADBT04_CATEGORIA_EMPREGADO (NU_CATEGORIA, DE_CATEGORIA, IC_CTPS) VALUES (3, 'Trabalhador não vinculado ao RGPS, mas com direito ao VADR', 'S');
INSERT INTO SVADBT04_CATEGORIA_EMPREGADO (NU_CATEGORIA, DE_CATEGORIA, IC_CTPS) VALUES (4, 'Empregado sob contrato de trabalho por prazo determinado (Lei n° 9.601/98), com as alterações da Medida Provisória n° 2.164-41, de 24/08/2001', 'S');
INSERT INTO SVADBT04_CATEGORIA_EMPREGADO (NU_CATEGORIA, DE_CATEGORIA, IC_CTPS) VALUES (5, 'Contribuinte individual – Diretor não empregado com VADR', 'N');
INSERT INTO SVADBT04_CATEGORIA_EMPREGADO (NU_CATEGORIA, DE_CATEGORIA, IC_CTPS) VALUES (6, 'Empregado doméstico', 'S');
INSERT INTO SVADBT04_CATEGORIA_EMPREGADO (NU_CATEGORIA, DE_CATEGORIA, IC_CTPS) VALUES (7, 'Menor Aprendiz – Lei nº 11.180/2005', 'S');
