#!/usr/bin/env python3
"""Writes the reference-row scripts 100_*.sql ... 800_*.sql of this folder.

Run by hand after a change to the code lists or to the choices below:

    python3 sql/dados/gerar.py [PASTA_DOS_CSV]

PASTA_DOS_CSV defaults to /work/shared/data. The output is deterministic
(rows in code order, no dates of the run), so running it twice gives the same
files; the generated scripts are what the database tool loads.

Script format: one statement per line ending with ';', '--' comments, texts in
single quotes with inner quotes doubled, UTF-8.
"""
import csv
import os
import sys

AQUI = os.path.dirname(os.path.abspath(__file__))
ORIGEM = sys.argv[1] if len(sys.argv) > 1 else "/work/shared/data"

CABECALHO = "-- Gerado por sql/dados/gerar.py (não editar à mão). Fonte: {fonte}.\n"


def texto(s):
    return "'" + s.replace("'", "''") + "'"


def ler_csv(nome):
    with open(os.path.join(ORIGEM, nome), encoding="utf-8", newline="") as f:
        return [tuple(c.strip() for c in linha) for linha in list(csv.reader(f))[1:] if linha]


def gravar(nome, fonte, linhas):
    caminho = os.path.join(AQUI, nome)
    with open(caminho, "w", encoding="utf-8", newline="\n") as f:
        f.write(CABECALHO.format(fonte=fonte))
        for linha in linhas:
            f.write(linha + "\n")
    print(f"{nome}: {sum(1 for l in linhas if l.startswith('INSERT'))} linhas")


# ---------------------------------------------------------------- states
UFS = ["AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
       "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"]

# ------------------------------------------------------------ categories
# Only the categories that have a right to the fund's termination deposits
# (1, 3, 4, 5, 6, 7); category 5 (director who is not an employee) has no work card.
CATEGORIAS = [1, 3, 4, 5, 6, 7]
SEM_CTPS = {5}

# ------------------------------------------------------- movement codes
# Termination movements only: the bond's movement is always an end of contract.
MOVIMENTACOES = ["I1", "I2", "I3", "I4", "I5", "I6", "L"]
DESCRICOES_NOVAS_MOVIMENTACAO = {
    "I5": "Rescisão do contrato de trabalho por acordo entre as partes (art. 484-A da CLT), "
          "a partir de 11/11/2017",
    "I6": "Rescisão antecipada, por acordo entre as partes, do contrato de trabalho por prazo "
          "determinado (Lei nº 9.601/98), a partir de 11/11/2017",
}

# --------------------------------------------------- withdrawal reasons
DESCRICOES_NOVAS_SAQUE = {
    "07": "Rescisão por acordo entre as partes (art. 484-A da CLT)",
}

# Allowed (withdrawal, movement) pairs per category.
COMUM = [("01", "I1"), ("03", "I1"), ("02", "I2"), ("04", "I3"), ("07", "I5"),
         ("01", "L"), ("03", "L"), ("23", "L")]
COMBINACOES = {
    1: COMUM,
    3: COMUM,
    4: COMUM + [("07", "I6")],
    # a director has no fixed-term contract
    5: [p for p in COMUM if p[1] != "I3"],
    # domestic workers end by I4 instead of I1
    6: [("01", "I4"), ("02", "I2"), ("04", "I3"), ("07", "I5"), ("23", "L")],
    7: COMUM,
}

# ------------------------------------------------------- Simples options
SIMPLES = [
    (1, "Não Optante"),
    (2, "Optante"),
    (3, "Optante - faturamento anual superior a R$ 1.200.000,00"),
    (4, "Não Optante - Produtor Rural Pessoa Física (CEI e FPAS 604) com faturamento anual "
        "superior a R$ 1.200.000,00"),
    (5, "Não Optante - Empresa com liminar para não recolhimento da Contribuição Social "
        "(Lei Complementar nº 110/01)"),
    (6, "Optante - faturamento anual superior a R$ 1.200.000,00 - Empresa com liminar para não "
        "recolhimento da Contribuição Social (Lei Complementar nº 110/01)"),
]

# ------------------------------------------------------------ file types
# 3, 6 and 7 are written by the program; 9 is listed with the termination files.
TIPOS_ARQUIVO = [
    (1, "Arquivo Folha de Pagamento"),
    (2, "Arquivo Saldo Rescisório"),
    (3, "Arquivo Rescisório"),
    (4, "Arquivo Chave de Identificação"),
    (5, "Arquivo Guias Processadas"),
    (6, "Solicitação de Reenvio de Guias Processadas"),
    (7, "Solicitação de Saldo Rescisório"),
    (8, "Arquivo Reenvio Rejeitado"),
    (9, "Arquivo Rescisório Complementar"),
]

# ------------------------------------------ company account situations
SITUACOES_CONTA_EMPRESA = [
    (0, "Regular"),
    (1, "Empresa não cadastrada na NOVRA"),
    (2, "Empresa sem conta vinculada na NOVRA"),
    (3, "Empresa com cadastro em análise na NOVRA"),
]

# --------------------------------------------------------------- versions
VERSOES = [("3.3.14", "2024-03-04"), ("3.3.15", "2025-03-10")]

# ------------------------------------------------------------------ rates
# First competence of each category, from the option-date rules.
PRIMEIRA_COMPETENCIA = {1: (1967, 1), 3: (1967, 1), 4: (1998, 1), 5: (1981, 6),
                        6: (2000, 3), 7: (2000, 12)}
# Category 4 pays 2 % up to 01/2003 and 8 % from 02/2003; category 7 always 2 %.
FIM_DOIS_POR_CENTO_CAT4 = (2003, 1)
# National minimum wage (reais) by the month it came into force. The least
# remuneration accepted is one hour of it (wage / 220, cut to cents); before the
# real (07/1994) no minimum applies.
SALARIO_MINIMO = [
    ((1994, 7), 6479), ((1994, 9), 7000), ((1995, 5), 10000), ((1996, 5), 11200),
    ((1997, 5), 12000), ((1998, 5), 13000), ((1999, 5), 13600), ((2000, 4), 15100),
    ((2001, 4), 18000), ((2002, 4), 20000), ((2003, 4), 24000), ((2004, 5), 26000),
    ((2005, 5), 30000), ((2006, 4), 35000), ((2007, 4), 38000), ((2008, 3), 41500),
    ((2009, 2), 46500), ((2010, 1), 51000), ((2011, 1), 54000), ((2011, 3), 54500),
    ((2012, 1), 62200), ((2013, 1), 67800), ((2014, 1), 72400), ((2015, 1), 78800),
    ((2016, 1), 88000), ((2017, 1), 93700), ((2018, 1), 95400), ((2019, 1), 99800),
    ((2020, 1), 103900), ((2020, 2), 104500), ((2021, 1), 110000), ((2022, 1), 121200),
    ((2023, 1), 130200), ((2023, 5), 132000), ((2024, 1), 141200), ((2025, 1), 151800),
]
SALDO_MINIMO_CENTAVOS = 100  # least termination balance from 07/1994 on: R$ 1,00


def centavos(c):
    return f"{c // 100}.{c % 100:02d}"


def minimos_em(comp):
    """(least remuneration, least balance) in cents in force at a competence."""
    vigente = None
    for inicio, valor in SALARIO_MINIMO:
        if inicio <= comp:
            vigente = valor
    if vigente is None:
        return 0, 0
    return vigente // 220, SALDO_MINIMO_CENTAVOS


def aliquota_em(cat, comp):
    if cat == 7:
        return 2
    if cat == 4 and comp <= FIM_DOIS_POR_CENTO_CAT4:
        return 2
    return 8


def linhas_aliquota():
    linhas = []
    for cat in CATEGORIAS:
        primeira = PRIMEIRA_COMPETENCIA[cat]
        mudancas = sorted({m for m, _ in SALARIO_MINIMO} | ({(2003, 2)} if cat == 4 else set()))
        for comp in [primeira] + [m for m in mudancas if m > primeira]:
            rem, saldo = minimos_em(comp)
            linhas.append(
                "INSERT INTO SVADBT14_ALIQUOTA_CALCULO_DPSTO (NU_CATEGORIA, AA_COMPETENCIA_ALIQUOTA, "
                "MM_COMPETENCIA_ALIQUOTA, PC_ALIQUOTA, VR_REMUNERACAO_MINIMA, VR_SALDO_RESCISORIO_MINIMO) "
                f"VALUES ({cat}, {comp[0]}, {comp[1]}, {aliquota_em(cat, comp)}, {centavos(rem)}, "
                f"{centavos(saldo)});")
    return linhas


def principal():
    gravar("100_unidades_federacao.sql", "a lista das 27 unidades da federação",
           [f"INSERT INTO SVADBT08_UNIDADE_FEDERACAO (SG_UF) VALUES ({texto(uf)});" for uf in UFS])

    cats = {int(c): d for c, d in ler_csv("categorias_trabalhador.csv")}
    gravar("110_categorias.sql", "categorias_trabalhador.csv (categorias com direito ao VADR)",
           [f"INSERT INTO SVADBT04_CATEGORIA_EMPREGADO (NU_CATEGORIA, DE_CATEGORIA, IC_CTPS) VALUES "
            f"({c}, {texto(cats[c])}, {texto('N' if c in SEM_CTPS else 'S')});" for c in CATEGORIAS])

    gravar("120_graus_instrucao.sql", "grau_instrucao.csv",
           [f"INSERT INTO SVADBT09_TIPO_GRAU_INSTRUCAO (NU_GRAU_INSTRUCAO, DE_GRAU_INSTRUCAO) VALUES "
            f"({int(c)}, {texto(d)});" for c, d in ler_csv("grau_instrucao.csv")])

    movs = dict(ler_csv("codigos_movimentacao.csv"))
    movs.update(DESCRICOES_NOVAS_MOVIMENTACAO)
    gravar("200_movimentacoes.sql", "codigos_movimentacao.csv (movimentos de rescisão), I5 e I6 acrescentados",
           [f"INSERT INTO SVADBT07_TIPO_MOVIMENTACAO (CO_MOVIMENTACAO, DE_MOVIMENTACAO) VALUES "
            f"({texto(m)}, {texto(movs[m])});" for m in MOVIMENTACOES])

    saques = dict(ler_csv("codigos_saque.csv"))
    saques.update(DESCRICOES_NOVAS_SAQUE)
    gravar("210_motivos_saque.sql", "codigos_saque.csv, código 07 acrescentado",
           [f"INSERT INTO SVADBT06_MOTIVO_SAQUE (CO_SAQUE, DE_SAQUE) VALUES ({texto(c)}, {texto(d)});"
            for c, d in sorted(saques.items())])

    combinacoes = []
    for cat in CATEGORIAS:
        for saque, mov in sorted(COMBINACOES[cat], key=lambda p: (p[1], p[0])):
            assert saque in saques and mov in movs, (saque, mov)
            combinacoes.append(
                "INSERT INTO SVADBT23_SAQUE_MVMNO_CATEGORIA (CO_SAQUE, CO_MOVIMENTACAO, NU_CATEGORIA) "
                f"VALUES ({texto(saque)}, {texto(mov)}, {cat});")
    gravar("220_saque_movimentacao_categoria.sql", "as combinações permitidas pelas regras do sistema",
           combinacoes)

    gravar("300_fpas.sql", "fpas.csv (coluna codigo)",
           [f"INSERT INTO SVADBT01_FPAS (NU_INSS) VALUES ({int(c)});" for c, _ in ler_csv("fpas.csv")])

    gravar("310_opcoes_simples.sql", "as opções 1 a 6 do Simples",
           [f"INSERT INTO SVADBT02_TIPO_OPCAO_SIMPLES (NU_SIMPLES, DE_SIMPLES) VALUES ({n}, {texto(d)});"
            for n, d in SIMPLES])

    gravar("320_cnae.sql", "cnae_subclasses.csv (coluna codigo)",
           [f"INSERT INTO SVADBT03_ATIVIDADE_CNAE_NIVEL_5 (NU_IBGE) VALUES ({int(c)});"
            for c, _ in sorted(ler_csv("cnae_subclasses.csv"))])

    cbos = sorted({c for c, _ in ler_csv("cbo_ocupacoes.csv")} | {"005121"})
    gravar("400_cbo.sql", "cbo_ocupacoes.csv (coluna codigo) e o código 005121 do empregado doméstico",
           [f"INSERT INTO SVADBT05_OCUPACAO_NIVEL_4 (CO_CBO) VALUES ({texto(c)});" for c in cbos])

    gravar("500_tipos_arquivo.sql", "os tipos de arquivo trocados pelo sistema",
           [f"INSERT INTO SVADBT12_TIPO_ARQUIVO (NU_ARQUIVO, DE_ARQUIVO) VALUES ({n}, {texto(d)});"
            for n, d in TIPOS_ARQUIVO])

    gravar("510_situacoes_conta_empresa.sql", "as ocorrências da conta da empresa no arquivo de saldo",
           [f"INSERT INTO SVADBT19_TPO_STCO_CONTA_EMPRESA (NU_SITUACAO_CONTA_EMPRESA, "
            f"DE_SITUACAO_CONTA_EMPRESA) VALUES ({n}, {texto(d)});" for n, d in SITUACOES_CONTA_EMPRESA])

    # Codes of five characters (the bank code left-padded with zeros) and at most
    # 70 characters of name, as in the list the institutions download reads.
    gravar("600_instituicoes_consignatarias.sql", "bancos.csv (colunas codigo e nome)",
           [f"INSERT INTO SVADBT24_INSTITUICAO_CNSGTRA (CO_INSTITUICAO_CNSGTRA, DE_INSTITUICAO_CNSGTRA) "
            f"VALUES ({texto(c.zfill(5))}, {texto(n[:70].strip())});"
            for c, n in sorted(ler_csv("bancos.csv"))])

    gravar("700_versoes_sistema.sql", "as versões do sistema (a de data mais recente é a atual)",
           [f"INSERT INTO SVADBT22_PARAMETRO_SISTEMA (CO_VERSAO_SISTEMA, DT_VERSAO_SISTEMA) VALUES "
            f"({texto(v)}, DATE {texto(d)});" for v, d in VERSOES])

    gravar("800_aliquotas.sql", "as alíquotas de depósito por categoria (8 %; 2 % para a categoria 7 e "
           "para a categoria 4 até 01/2003) e os mínimos por competência", linhas_aliquota())


if __name__ == "__main__":
    principal()
