-- Catálogo de mensagens do sistema (SVADBT13_MENSAGEM_SISTEMA).
-- Uma mensagem é mostrada pelos quatro últimos dígitos do seu código; cada "&" do texto
-- é substituído, em ordem, por um texto passado por quem mostra a mensagem.

-- Cálculo, movimento e saldos
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (0, 'Não foi possível calcular os valores da rescisão. Verifique se a tabela de índices do VADR carregada abrange a data de recolhimento, a competência e a data de opção do trabalhador.');

-- Serviços comuns: mensagens gerais
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (1, 'Alteração efetuada com sucesso.');

-- Cadastro
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (2, 'A exclusão da empresa exclui também todos os seus trabalhadores. Confirma a exclusão?');

-- Arquivos recebidos
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (9, 'Campo reservado deve ser preenchido com brancos.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (10, 'Campo reservado do registro totalizador deve ser preenchido com noves.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (11, 'Campo numérico inválido: informe somente dígitos.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (13, 'Campo reservado deve ser preenchido com zeros.');

-- Cadastro
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (14, 'Categoria não selecionada.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (15, 'Categoria não informada.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (16, 'Para a categoria 06 (empregado doméstico) o CBO deve ser 005121.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (17, 'CBO não informado.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (18, 'CEI inválido.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (19, 'CNAE não informado.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (21, 'CNPJ inválido.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (22, 'Agência não informada. Quando o banco ou a conta corrente forem informados, informe também a agência.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (23, 'Agência inválida ou não informada.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (24, 'DDD inválido.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (27, 'Código de movimentação não informado.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (29, 'Código de saque não informado.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (30, 'Código de saque inválido.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (31, 'Banco não informado. Quando a agência ou a conta corrente forem informadas, informe também o banco.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (32, 'Banco inválido ou não informado.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (34, 'Competência inválida: informe mês de 01 a 12 e ano com quatro dígitos.');

-- Serviços comuns: mensagens gerais
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (35, 'Confirma a gravação dos dados?');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (36, 'Confirma a exclusão do(s) registro(s) selecionado(s)?');

-- Cadastro
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (38, 'CPF inválido.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (39, 'Data de admissão não informada.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (40, 'Para a categoria 07 (menor aprendiz) a data de admissão deve ser igual ou posterior a 20/12/2000.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (41, 'Para a categoria 04 (contrato por prazo determinado) a data de admissão deve ser igual ou posterior a 22/01/1998.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (43, 'Data deve ser posterior a 01/01/1900.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (44, 'Data de nascimento deve ser anterior à data de admissão.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (46, 'Data de admissão inválida.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (47, 'Data do dissídio não pode ser anterior à data de admissão.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (48, 'Data do dissídio inválida.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (50, 'Data de movimentação não informada.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (51, 'Data de movimentação inválida.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (53, 'Data de nascimento deve ser posterior a 01/01/1900.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (54, 'CEI do tomador de serviço inválido.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (55, 'Data de nascimento inválida.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (56, 'Para admissão a partir de 05/10/1988 nas categorias 01, 03, 04 e 07, a data de opção deve ser igual à data de admissão.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (57, 'Data de opção não informada.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (58, 'Para admissão anterior a 05/10/1988 nas categorias 01 e 03, a data de opção não pode ser posterior a 05/10/1988.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (59, 'Data de opção não pode ser anterior à data de admissão.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (60, 'Data de opção inválida.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (61, 'Para as categorias 01 e 03 a data de opção deve ser igual ou posterior a 01/01/1967.');

-- Cálculo, movimento e saldos
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (62, 'Data de recolhimento não informada.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (63, 'Data de recolhimento inválida.');

-- Cadastro
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (65, 'E-mail inválido.');

-- Serviços comuns: mensagens gerais
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (68, 'Exclusão efetuada com sucesso.');

-- Cadastro
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (69, 'CNPJ do tomador de serviço inválido.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (70, 'FPAS não informado.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (71, 'Grau de instrução não informado.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (72, 'Grau de instrução inválido.');

-- Serviços comuns: mensagens gerais
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (74, 'Importação concluída com sucesso.');

-- Arquivos recebidos
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (75, 'Deseja gerar o arquivo de solicitação de saldo rescisório para os trabalhadores importados?');

-- Serviços comuns: mensagens gerais
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (78, 'Dados gravados com sucesso.');

-- Cadastro
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (80, 'Tipo de aviso prévio inválido.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (81, 'Indicativo de pensão alimentícia não informado.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (82, 'Indicativo de pensão alimentícia inválido: informe N (não existe), P (percentual) ou V (valor).');

-- Serviços comuns: mensagens gerais
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (86, 'Não há dados para emissão do relatório.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (87, 'Não há registros para consulta.');

-- Arquivos enviados
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (88, 'Não há dados para gerar a solicitação.');

-- Serviços comuns: mensagens gerais
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (92, 'Nenhum registro encontrado.');

-- Cadastro
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (93, 'Nome do trabalhador inválido: informe somente letras sem acento, sem três letras iguais seguidas e sem espaços duplos.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (94, 'Cidade inválida.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (95, 'Bairro inválido.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (96, 'Logradouro inválido.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (97, 'Nome do contato inválido: informe somente letras sem acento.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (98, 'Número da CTPS não informado.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (99, 'Número da CTPS inválido.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (100, 'Para a categoria 05 o número da CTPS não deve ser informado.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (101, 'CEP inválido.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (102, 'Ano da competência deve ser igual ou posterior a 1967.');

-- Manutenção: backup e restauração
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (104, 'Não foi possível restaurar o backup. Os dados da base não foram alterados.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (107, 'Não foi possível gerar o backup.');

-- Cálculo, movimento e saldos
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (108, 'Não há trabalhadores participando do movimento.');

-- Cadastro
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (109, 'PIS/PASEP inválido.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (111, 'Quantidade de horas trabalhadas por semana não informada.');

-- Arquivos recebidos
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (113, 'Tipo de registro inválido.');

-- Cadastro
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (114, 'Indicativo de reposição de vaga não informado.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (115, 'Indicativo de reposição de vaga inválido: informe S ou N.');

-- Arquivos enviados
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (116, 'Nenhuma empresa selecionada.');

-- Cadastro
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (118, 'Série da CTPS não informada.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (119, 'Série da CTPS inválida.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (120, 'Para a categoria 05 a série da CTPS não deve ser informada.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (121, 'Sexo não informado.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (122, 'Sexo inválido.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (123, 'Para o FPAS 868 a opção pelo SIMPLES deve ser 1.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (124, 'Para os FPAS 582 e 639 a opção pelo SIMPLES deve ser 1 ou 5.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (125, 'Opção pelo SIMPLES não informada.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (126, 'A opção 4 do SIMPLES é permitida somente para inscrição CEI com FPAS 604.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (128, 'Telefone inválido.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (129, 'Tipo de inscrição inválido.');

-- Arquivos recebidos
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (131, 'Tipo de remessa inválido.');

-- Cadastro
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (132, 'UF não informada.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (133, 'UF inválida.');

-- Arquivos recebidos
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (135, 'Sequência de registros inválida.');

-- Cadastro
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (136, 'Valor do dissídio não informado para a data de dissídio informada.');

-- Manutenção: backup e restauração
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (137, 'Não foi possível criar a pasta Backup.');

-- Cálculo, movimento e saldos
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (139, 'Trabalhador com alteração cadastral de nome pendente de confirmação.');

-- Cadastro
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (140, 'CNAE inválido.');

-- Cálculo, movimento e saldos
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (141, 'Data de recolhimento anterior à data de admissão.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (142, 'A data de gravação do arquivo de saldo rescisório difere em mais de 15 dias da data de recolhimento. Solicite novo saldo rescisório.');

-- Serviços comuns: mensagens gerais
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (144, 'Erro ao acessar a base de dados. A operação não foi concluída.');

-- Cadastro
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (145, 'Para aviso prévio indenizado a data de início do aviso não deve ser informada.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (146, 'Confirma a inclusão do trabalhador?');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (147, 'Confirma a alteração dos dados do trabalhador?');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (148, 'Tipo de inscrição do tomador de serviço inválido.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (150, 'Conta corrente inválida ou não informada.');

-- Arquivos recebidos
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (151, 'Não foi possível abrir o arquivo.');

-- Cadastro
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (175, 'Data de movimentação não pode ser anterior à data de admissão.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (177, 'Razão social ou nome inválido: não use acentos nem caracteres especiais, três letras iguais seguidas ou espaços duplos.');

-- Cálculo, movimento e saldos
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (178, 'Não há saldo rescisório carregado para consulta.');

-- Cadastro
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (180, 'Para a categoria 04 a data de opção deve ser igual ou posterior a 22/01/1998.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (181, 'Para a categoria 07 a data de opção deve ser igual ou posterior a 20/12/2000.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (182, 'Para a categoria 06 a data de opção deve ser igual ou posterior a 01/03/2000.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (183, 'Percentual da pensão alimentícia não informado.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (186, 'Remuneração do mês anterior à rescisão não deve ser informada quando houver data de dissídio.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (187, 'Remuneração do mês da rescisão não deve ser informada quando houver data de dissídio.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (191, 'Data do dissídio não informada para o valor de dissídio informado.');

-- Arquivos recebidos
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (192, 'Arquivo de índices inválido ou corrompido. Os índices do VADR não foram importados.');

-- Cálculo, movimento e saldos
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (201, 'Data de recolhimento fora do período de vigência da tabela de índices do VADR carregada: &');

-- Cadastro
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (207, 'Empresa já cadastrada.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (208, 'Vínculo já cadastrado para este trabalhador nesta empresa.');

-- Serviços comuns: mensagens gerais
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (209, 'Não foi possível finalizar a validação do arquivo. Deseja visualizar/imprimir o relatório de inconsistência?');

-- Cadastro
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (210, 'Valor da pensão alimentícia não informado.');

-- Arquivos recebidos
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (211, 'Marca de fim de registro (*) não encontrada na posição 360.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (212, 'Data inválida ou não informada.');

-- Cadastro
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (213, 'Opção pelo SIMPLES inválida.');

-- Cálculo, movimento e saldos
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (215, 'Para conta não localizada (situação 3) o código da empresa na NOVRA deve ser zero.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (216, 'Situação da conta do trabalhador inválida.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (223, 'Data de movimentação posterior em mais de 30 dias à data de recolhimento.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (224, 'Existem trabalhadores com inconsistências que não foram incluídos no movimento. Deseja visualizar o relatório de inconsistências?');

-- Cadastro
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (225, 'Nenhum valor informado para a rescisão: informe remuneração, aviso prévio, saldo rescisório, dissídio ou complemento de saldo.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (226, 'O FPAS 868 é permitido somente para inscrição CEI.');

-- Serviços comuns: mensagens gerais
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (227, 'Não foi possível criar a pasta de trabalho TEMP.');

-- Arquivos enviados
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (228, 'Selecione ao menos um trabalhador de cada empresa selecionada.');

-- Serviços comuns: mensagens gerais
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (229, 'Selecione um único registro.');

-- Cálculo, movimento e saldos
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (230, 'Nenhum trabalhador selecionado.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (231, 'O trabalhador está em movimento fechado. A conta não pode ser excluída.');

-- Arquivos recebidos
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (232, 'Registro fora de ordem: empresas em ordem de inscrição e trabalhadores em ordem de PIS/PASEP, data de admissão e categoria.');

-- Cálculo, movimento e saldos
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (233, 'Conta batida com o PIS/PASEP, mas com nome do trabalhador diferente do cadastro.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (234, 'Conta não batida com o PIS/PASEP, com nome do trabalhador igual ao do cadastro.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (235, 'Conta do trabalhador com ocorrência na NOVRA (situação 1).');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (236, 'Conta do trabalhador com ocorrência na NOVRA (situação 2).');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (237, 'Conta do trabalhador não localizada na NOVRA.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (238, 'Não há trabalhadores para simulação.');

-- Arquivos enviados
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (239, 'Tipo de inscrição não selecionado.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (240, 'Inscrição não informada.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (241, 'Código de barras incompleto: preencha todos os campos da linha digitável.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (242, 'Linha digitável do código de barras inválida.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (243, 'Solicitação de reenvio gerada.');

-- Cadastro
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (244, 'FPAS inválido.');

-- Cálculo, movimento e saldos
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (245, 'Arquivo rescisório gerado com sucesso. O movimento foi encerrado.');

-- Arquivos recebidos
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (246, 'Código de serviço inválido.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (247, 'Nome do fundo inválido: deve ser VADR.');

-- Cálculo, movimento e saldos
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (248, 'Código de ocorrência da empresa inválido.');

-- Arquivos recebidos
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (250, 'Erro ao gravar as informações do arquivo na base de dados. Nenhuma informação foi gravada.');

-- Manutenção: backup e restauração
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (251, 'Arquivo de backup não encontrado.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (252, 'Backup gerado com sucesso.');

-- Cálculo, movimento e saldos
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (253, 'Arquivo de saldo rescisório carregado. Existem trabalhadores em movimento fechado ou participando aguardando a confirmação da atualização do saldo.');

-- Manutenção: backup e restauração
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (255, 'Backup restaurado com sucesso.');

-- Arquivos enviados
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (258, 'Não foi possível excluir o arquivo selecionado.');

-- Guias e relatórios
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (264, 'Selecione uma opção de consulta.');

-- Cadastro
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (274, 'Valor da remuneração não informado.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (278, 'Mês da competência não informado.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (279, 'Ano da competência não informado.');

-- Cálculo, movimento e saldos
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (280, 'Empresa com ocorrência: o código da empresa na NOVRA deve ser zero.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (281, 'Empresa com ocorrência: a razão social deve estar em branco.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (282, 'Para conta não localizada (situação 3) o código do trabalhador na NOVRA deve ser zero.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (283, 'Para conta não localizada (situação 3) o nome do trabalhador deve estar em branco.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (285, 'Situação do PIS/PASEP inválida: deve ser 1 ou 2.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (286, 'Para conta não localizada (situação 3) a maior competência não deve ser informada.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (287, 'Contas batidas com o PIS/PASEP já fazem parte do saldo e não podem ser selecionadas.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (289, 'Vínculo do trabalhador não cadastrado.');

-- Serviços comuns: mensagens gerais
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (290, 'Nenhum registro selecionado.');

-- Cadastro
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (292, 'Competência já informada.');

-- Cálculo, movimento e saldos
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (295, 'Quantidade de registros de empresa do registro totalizador não confere.');

-- Arquivos recebidos
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (296, 'Reenvio recusado pela NOVRA: prazo para solicitação de reenvio expirado.');

-- Arquivos enviados
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (297, 'Não há empresas relacionadas a este arquivo.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (299, 'Nenhum arquivo selecionado.');

-- Cadastro
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (301, 'O nome do trabalhador na NOVRA difere do nome cadastrado. Deseja manter o nome cadastrado? Sim: mantém o nome cadastrado e envia a alteração à NOVRA. Não: substitui o nome cadastrado pelo nome da NOVRA. Cancelar: mantém a alteração pendente.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (302, 'Alteração cadastral confirmada. O nome cadastrado será enviado à NOVRA no próximo arquivo rescisório.');

-- Arquivos enviados
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (306, 'O arquivo não possui linhas gravadas e não pode ser salvo novamente.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (310, 'Não há arquivos gerados para envio à NOVRA.');

-- Guias e relatórios
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (315, 'Total de depósito VADR não confere com a soma dos registros.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (316, 'Total de JAM não confere com a soma dos registros.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (317, 'Total de multa não confere com a soma dos registros.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (318, 'Total de contribuição social não confere com a soma dos registros.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (319, 'Total de multa da contribuição social não confere com a soma dos registros.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (320, 'Total de remuneração não confere com a soma dos registros.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (321, 'Total de saldo rescisório não confere com a soma dos registros.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (322, 'Quantidade de registros tipo 40 não confere.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (323, 'Quantidade de registros tipo 42 não confere.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (324, 'Quantidade de registros tipo 44 não confere.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (325, 'Quantidade de registros tipo 45 não confere.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (326, 'Quantidade de registros tipo 46 não confere.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (327, 'Quantidade de registros tipo 50 não confere.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (328, 'Quantidade de registros tipo 51 não confere.');

-- Cadastro
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (329, 'Data de nascimento não informada.');

-- Cálculo, movimento e saldos
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (330, 'Valor total das contas do registro totalizador não confere.');

-- Cadastro
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (331, 'Data de início do aviso prévio inválida.');

-- Arquivos recebidos
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (334, 'Valor da pensão alimentícia informado para indicativo de pensão diferente de V (valor).');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (335, 'Percentual da pensão alimentícia informado para indicativo de pensão diferente de P (percentual).');

-- Cadastro
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (336, 'Categoria inválida.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (337, 'CBO inválido.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (338, 'Código de movimentação inválido.');

-- Cálculo, movimento e saldos
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (343, 'Quantidade de registros de conta de trabalhador do registro totalizador não confere.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (344, 'Quantidade de registros totalizadores de empresa do registro totalizador não confere.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (345, 'Para conta não localizada (situação 3) a situação do PIS/PASEP não deve ser informada.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (347, 'Empresa com ocorrência: a data contábil não deve ser informada.');

-- Arquivos enviados
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (348, 'Protocolo inválido.');

-- Arquivos recebidos
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (349, 'Registro não pertence à empresa ou ao trabalhador do registro anterior.');

-- Arquivos enviados
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (350, 'A empresa selecionada não possui trabalhadores.');

-- Cadastro
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (355, 'Remuneração informada sem competência.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (356, 'Competência informada sem remuneração.');

-- Cálculo, movimento e saldos
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (357, 'Quantidade de contas do registro totalizador da empresa não confere.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (358, 'Valor total do saldo do registro totalizador da empresa não confere.');

-- Arquivos recebidos
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (359, 'Trabalhador em duplicidade.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (360, 'Registro de complemento de saldo sem nenhuma competência informada.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (361, 'Competências devem ser informadas em sequência, sem campos vazios entre elas.');

-- Cálculo, movimento e saldos
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (362, 'Contas excluídas. As contas de trabalhadores em movimento fechado foram mantidas.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (367, 'Não foi possível gerar o arquivo rescisório. Deseja imprimir o relatório de inconsistências?');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (368, 'Existem trabalhadores com inconsistências, que foram retirados do movimento. Consulte o relatório de inconsistências de fechamento.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (370, 'Data contábil deve ser igual ou posterior a 01/01/1967.');

-- Cadastro
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (371, 'O trabalhador possui complementos de saldo, que serão excluídos ao informar a data de dissídio. Confirma a alteração?');

-- Cálculo, movimento e saldos
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (372, 'Índice de atualização não encontrado para o período &. Verifique se a tabela de índices do VADR carregada está atualizada.');

-- Arquivos enviados
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (377, 'Erro na montagem do arquivo rescisório: registro com tamanho diferente de 533 caracteres.');

-- Cadastro
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (378, 'Percentual da pensão alimentícia não pode ser superior a 100.');

-- Cálculo, movimento e saldos
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (379, 'Conta com situação diferente de 0 não pode ter saldo.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (381, 'Nenhuma conta foi excluída: todos os trabalhadores da empresa estão em movimento fechado.');

-- Cadastro
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (382, 'Data de opção deve ser posterior a 01/01/1900.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (383, 'Data de movimentação deve ser posterior a 01/01/1900.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (384, 'Data de início do aviso prévio deve ser posterior a 01/01/1900.');

-- Arquivos recebidos
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (385, 'Arquivo inválido: estrutura ou conteúdo fora do leiaute. O arquivo não foi carregado.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (386, 'Empresa em duplicidade.');

-- Cadastro
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (390, 'O CBO 005121 é exclusivo da categoria 06 (empregado doméstico).');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (391, 'Remuneração do aviso prévio indenizado não informada.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (392, 'Remuneração de aviso prévio informada para aviso trabalhado ou ausência/dispensa.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (393, 'Data de movimentação deve ser igual ou posterior a 16/02/1998.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (394, 'Para a categoria 05 a data de opção deve ser igual ou posterior a 02/06/1981.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (395, 'Competência anterior ao mês da data de opção.');

-- Serviços comuns: mensagens gerais
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (396, 'Código de mensagem não cadastrado. Não foi possível registrar a inconsistência.');

-- Cálculo, movimento e saldos
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (397, 'Data de recolhimento não é dia útil.');

-- Cadastro
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (399, 'Data de início do aviso prévio deve estar entre a data de admissão e a data de movimentação.');

-- Cálculo, movimento e saldos
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (400, 'As inconsistências podem ser consultadas no menu Relatórios, Inconsistência, Fechamento.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (401, 'Estrutura do arquivo de saldo rescisório inválida.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (402, 'Processamento do arquivo de saldo rescisório concluído. Consulte os relatórios de inconsistências e de ocorrências do arquivo de saldo rescisório.');

-- Arquivos enviados
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (403, 'Selecione somente uma empresa para relacionar os trabalhadores.');

-- Cálculo, movimento e saldos
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (404, 'Confirma o fechamento do movimento e a geração do arquivo rescisório?');

-- Serviços comuns: mensagens gerais
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (405, 'Informe o conteúdo da pesquisa.');

-- Cadastro
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (406, 'A movimentação I4 é exclusiva da categoria 06 (empregado doméstico).');

-- Cálculo, movimento e saldos
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (408, 'Não há contas de saldo rescisório disponíveis para seleção neste vínculo.');

-- Cadastro
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (409, 'Data de movimentação deve ser anterior à data do dissídio.');

-- Arquivos recebidos
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (410, 'Tamanho da linha inválido.');

-- Cadastro
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (411, 'Competência posterior ao mês da data de movimentação.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (412, 'A categoria 06 (empregado doméstico) não é permitida para empresa com inscrição CNPJ.');

-- Cálculo, movimento e saldos
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (414, 'O saldo informado difere da soma dos saldos das contas carregadas. Deseja selecionar as contas que compõem o saldo rescisório?');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (419, 'Não há ocorrências do arquivo de saldo rescisório para este trabalhador.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (420, 'Data do dissídio posterior à data de recolhimento.');

-- Arquivos enviados
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (422, 'Não foi possível calcular os valores rescisórios do trabalhador.');

-- Cadastro
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (423, 'Para a movimentação I3 o aviso prévio não pode ser indenizado.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (424, 'A categoria 06 (empregado doméstico) exige empresa com FPAS 868.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (425, 'Remuneração do mês anterior não deve ser informada quando a movimentação ocorre no mês da admissão.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (426, 'Data de movimentação não pode ser anterior à data de opção.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (428, 'Para a movimentação I3 a remuneração do aviso prévio indenizado não deve ser informada.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (429, 'Empresa com trabalhadores da categoria 06 (empregado doméstico) deve ter FPAS 868.');

-- Guias e relatórios
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (430, 'Confirma a exclusão da(s) guia(s) selecionada(s)?');

-- Cadastro
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (431, 'Empresa com FPAS 868 admite somente trabalhadores da categoria 06 (empregado doméstico).');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (432, 'FPAS 868 não permitido: a empresa possui trabalhadores de categoria diferente de 06 (empregado doméstico).');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (433, 'Para a categoria 06 (empregado doméstico) utilize a movimentação I4 em vez de I1.');

-- Guias e relatórios
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (434, 'Não há guia processada para este trabalhador.');

-- Cálculo, movimento e saldos
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (439, 'Empresa com ocorrência 1 na NOVRA: as contas da empresa não foram processadas.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (440, 'Empresa com ocorrência 2 na NOVRA: as contas da empresa não foram processadas.');

-- Cadastro
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (441, 'Existe complemento de saldo com competência posterior ao mês da data de movimentação.');

-- Guias e relatórios
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (442, 'Não foi possível gravar as guias processadas na base de dados.');

-- Cadastro
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (443, 'Data de admissão anterior à data de nascimento do trabalhador.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (444, 'Para a movimentação I3 o valor do dissídio não deve ser informado.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (445, 'O trabalhador está em movimento fechado. Confirma a exclusão?');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (446, 'A empresa possui trabalhadores em movimento fechado. Confirma a exclusão?');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (447, 'Remuneração inferior à remuneração mínima da categoria (alíquota de 2%).');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (448, 'Remuneração inferior à remuneração mínima da categoria (alíquota de 8%).');

-- Cálculo, movimento e saldos
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (449, 'Base de cálculo da multa rescisória inferior ao saldo rescisório mínimo da categoria.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (450, 'Identificador do arquivo não informado.');

-- Guias e relatórios
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (451, 'Identificador do arquivo inválido.');

-- Cadastro
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (453, 'Trabalhador já cadastrado com este PIS/PASEP. Deseja substituir os dados digitados pelos dados cadastrados?');

-- Cálculo, movimento e saldos
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (454, 'Saldo rescisório difere da soma dos saldos das contas carregadas do trabalhador.');

-- Cadastro
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (455, 'Para a movimentação I3 as remunerações devem ser informadas.');

-- Arquivos recebidos
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (456, 'Reenvio recusado pela NOVRA: guia não localizada.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (457, 'Reenvio recusado pela NOVRA: inscrição do empregador não confere com a guia.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (458, 'Reenvio recusado pela NOVRA: data de pagamento não confere com a guia.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (459, 'Reenvio recusado pela NOVRA: código de barras não confere com a guia.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (460, 'Reenvio recusado pela NOVRA: guia ainda não processada.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (461, 'Reenvio recusado pela NOVRA: guia não paga.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (462, 'Reenvio recusado pela NOVRA: guia paga com valor divergente.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (463, 'Reenvio recusado pela NOVRA: responsável sem procuração para a empresa da guia.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (464, 'Reenvio recusado pela NOVRA: guia já reenviada anteriormente.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (465, 'Reenvio recusado pela NOVRA: inscrição do responsável inválida.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (466, 'Reenvio recusado pela NOVRA: tipo de inscrição inválido.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (467, 'Reenvio recusado pela NOVRA: data de pagamento inválida.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (468, 'Reenvio recusado pela NOVRA: código de barras inválido.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (469, 'Reenvio recusado pela NOVRA: guia cancelada.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (470, 'Reenvio recusado pela NOVRA: guia em duplicidade na solicitação.');

-- Arquivos enviados
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (471, 'Linha digitável já incluída.');

-- Cadastro
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (472, 'Data do dissídio deve ser posterior a 01/01/1900.');

-- Cálculo, movimento e saldos
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (475, 'Valor calculado negativo. Verifique os dados de rescisão do trabalhador.');

-- Serviços comuns: mensagens gerais
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (476, 'O relatório de inconsistências pode ser emitido pelo menu Relatórios, Inconsistência.');

-- Manutenção: backup e restauração
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (477, 'O backup é de outra versão do sistema. Deseja validar novamente os trabalhadores após a restauração?');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (478, 'Backup restaurado. Foram encontradas inconsistências nos trabalhadores. Deseja imprimir o relatório de inconsistências?');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (479, 'A estrutura das tabelas do backup difere da base atual. O backup não foi restaurado.');

-- Cadastro
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (480, 'Código de saque incompatível com a movimentação e a categoria.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (482, 'Valor do dissídio não pode ser informado quando há saldo rescisório carregado ou informado.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (483, 'Para a movimentação I3 o saldo rescisório não deve ser informado.');

-- Arquivos enviados
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (485, 'Arquivo & com sucesso.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (486, 'Não foi possível carregar as guias do arquivo informado no protocolo.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (488, 'Não foi possível abrir o envelope, ou o envelope não corresponde ao arquivo esperado.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (489, 'Vínculo com data de dissídio ou movimentação I3 não admite complemento de saldo.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (490, 'Número do contrato do consignado inválido ou não informado.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (491, 'Instituição consignatária não informada ou não cadastrada.');

-- Cadastro
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (493, 'CBO da vaga de reposição não informado.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (494, 'Número do contrato do consignado não informado.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (495, 'Instituição consignatária não informada.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (496, 'Informe se a vaga será disponibilizada no aplicativo da NOVRA.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (497, 'Informe se a vaga é destinada a pessoa com deficiência (PNE).');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (498, 'E-mail do recrutador não informado.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (499, 'Para trabalhador com consignado o CPF deve ser informado.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (500, 'DDD do telefone do recrutador não informado ou inválido.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (501, 'Telefone do recrutador não informado ou inválido.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (502, 'Telefone celular do trabalhador inválido.');

-- Arquivos recebidos
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (504, 'Não foi possível atualizar a lista de instituições consignatárias.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (505, 'Sem conexão com a internet. Não foi possível atualizar as instituições consignatárias.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (506, 'Não foi possível gravar as instituições consignatárias na base de dados.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (507, 'Não foi possível obter o arquivo de instituições consignatárias do servidor da NOVRA.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (508, 'Não há instituições consignatárias cadastradas. Atualize-as pelo menu Ferramentas, Carga, Instituição Consignatária.');

-- Cadastro
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (509, 'As movimentações I5 e I6 são permitidas somente a partir de 11/11/2017.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (510, 'A movimentação I6 é permitida somente para a categoria 04.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (511, 'Para as movimentações I5 e I6 o código de saque deve ser 07.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (512, 'Para a categoria 05 o tipo de aviso prévio deve ser 3 (ausência/dispensa).');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (513, 'Para a categoria 05 a remuneração do aviso prévio não deve ser informada.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (514, 'Nenhum consignado incluído, ou consignado sem instituição consignatária.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (515, 'Consignado já incluído com a mesma instituição consignatária e o mesmo número de contrato.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (516, 'Data de assinatura do contrato do consignado inválida ou não informada.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (517, 'Informe a instituição consignatária, o número do contrato e a data de assinatura.');

-- Arquivos enviados
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (518, 'Consignado permitido somente para trabalhador da categoria 01.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (519, 'Data de assinatura do contrato do consignado não informada.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (1108, 'Erro no envelopamento: não foi possível incluir o arquivo ou atualizar o envelope.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (1117, 'Erro no envelopamento: envelope inválido.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (1146, 'Erro no envelopamento: não foi possível gravar ou ler os dados do selo do envelope.');
INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (1147, 'Erro no envelopamento: biblioteca de envelopamento não encontrada ou não iniciada.');
