-- Secondary indexes for the frequent lookups.  Lookups by inscription key or
-- by a whole bond key use the leading columns of the primary keys.

-- All bonds of a worker; refilling data joined on PIS, category and admission.
CREATE INDEX IX_SVADBG04_PIS ON SVADBG04_VINCULO_EMPREGATICIO (NU_PIS);
CREATE INDEX IX_SVADBG30_VINCULO ON SVADBG30_REPOSICAO_VAGA (NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO);

-- Guides of a file; individual guides of a bond.
CREATE INDEX IX_SVADBG08_ARQUIVO ON SVADBG08_GUIA_TOTALIZADORA (NU_IDENTIFICADOR_ARQUIVO);
CREATE INDEX IX_SVADBG08_INSCRICAO ON SVADBG08_GUIA_TOTALIZADORA (NU_TIPO_INSCRICAO_GUIA, NU_INSCRICAO_GUIA);
CREATE INDEX IX_SVADBG09_VINCULO ON SVADBG09_GUIA_INDIVIDUAL (NU_PIS_GUIA, NU_CATEGORIA_GUIA, DT_ADMISSAO_GUIA);

-- Register of files by type.
CREATE INDEX IX_SVADBG13_TIPO ON SVADBG13_ARQUIVO (NU_ARQUIVO);

-- Inconsistencies are cleared and listed by kind of file.
CREATE INDEX IX_SVADBG18_ARQUIVO ON SVADBG18_INCONSISTENCIA_ARQUIVO (NU_ARQUIVO);

-- Identification-key occurrences of a worker.
CREATE INDEX IX_SVADBG21_PIS ON SVADBG21_EMPREGADO_HMLGO (NU_PIS);

-- Index tables: the current edition and the payment window come from the
-- collection dates of the pro-rata table; the other lookups use the full
-- primary keys.
CREATE INDEX IX_SVADBT18_RECOLHIMENTO ON SVADBT18_INDICE_PRORATA (DT_RECOLHIMENTO_PRORATA);
CREATE DESCENDING INDEX IX_SVADBT14_COMPETENCIA ON SVADBT14_ALIQUOTA_CALCULO_DPSTO
    (NU_CATEGORIA, AA_COMPETENCIA_ALIQUOTA, MM_COMPETENCIA_ALIQUOTA);

-- One-row tables. Two imports (or an import and a movement opening) running at
-- the same time each check "is there a row?" in their own snapshot; these keys
-- make the second writer fail instead of storing a second row.
-- The open movement: every row has the same key.
CREATE UNIQUE INDEX UK_SVADBG01_UNICA ON SVADBG01_ABERTURA_RECOLHIMENTO COMPUTED BY (0);
-- The responsible party: one row in state 'R' or 'A' (other rows give NULL,
-- which a unique index lets repeat).
CREATE UNIQUE INDEX UK_SVADBG02_RESPONSAVEL ON SVADBG02_EMPRESA
    COMPUTED BY (CASE WHEN IC_ESTADO_EMPRESA IN ('R', 'A') THEN 1 END);
