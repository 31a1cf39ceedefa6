/*
 * Builds one SQL query per search of the search window from the target (companies or workers'
 * bonds) and the key, and turns its rows into TItemLocalizado. TextoFiltro separately chooses the
 * tagged text that a filter dialog returns.
 */
#include "app/unTLocalizar.h"

#include "store/unTDBUtils.h"
#include "store/unTUtilitarios.h"

namespace {

// Trims and upper-cases the text so it compares with the UPPER() applied to the column.
QString Contendo(const QString& texto) { return TUtilitarios::SqlTexto(texto.trimmed().toUpper()); }

} // namespace

int TamanhoConteudo(bool trabalhador, TChavePesquisa chave) {
    switch (chave) {
    case cpCNPJ: return 14;
    case cpCEI: return 12;
    case cpPIS: return 11;
    // Name keys: 70 characters for a worker's name, 115 for a corporate name.
    default: return trabalhador ? 70 : 115;
    }
}

QList<TItemLocalizado> LocalizarCadastro(bool trabalhador, TChavePesquisa chave, const QString& texto) {
    QList<TItemLocalizado> lista;
    const QString t = texto.trimmed();
    if (t.isEmpty()) return lista;
    QString sql;
    if (!trabalhador) {
        sql = "SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL FROM SVADBG02_EMPRESA "
              "WHERE IC_ESTADO_EMPRESA IN ('E', 'A') AND ";
        if (chave == cpNome) {
            sql += "UPPER(NO_RAZAO_SOCIAL) CONTAINING " + Contendo(t);
        } else {
            const QString digitos = TUtilitarios::SomenteDigitos(t);
            // Only the digits count, so a punctuated CNPJ is searched by its digits. No digits, or
            // more than 14, returns an empty list before any query runs.
            if (digitos.isEmpty() || digitos.size() > 14) return lista;
            sql += QString("NU_TIPO_INSO_EMPRA = %1 AND NU_INSCRICAO = %2")
                       .arg(chave == cpCEI ? 2 : 1)
                       .arg(digitos.toLongLong());
        }
        sql += " ORDER BY NO_RAZAO_SOCIAL";
    } else {
        sql = "SELECT V.NU_TIPO_INSO_EMPRA, V.NU_INSCRICAO, V.NU_PIS, V.NU_CATEGORIA, V.DT_ADMISSAO_VINCULO, "
              "T.NO_EMPREGADO FROM SVADBG04_VINCULO_EMPREGATICIO V "
              "JOIN SVADBG03_EMPREGADO T ON T.NU_PIS = V.NU_PIS WHERE ";
        if (chave == cpPIS) {
            const QString digitos = TUtilitarios::SomenteDigitos(t);
            // The 11-digit limit matches TamanhoConteudo for cpPIS.
            if (digitos.isEmpty() || digitos.size() > 11) return lista;
            sql += "V.NU_PIS = " + QString::number(digitos.toLongLong());
        } else {
            // Any worker key other than cpPIS, cpCNPJ and cpCEI included, searches by name.
            sql += "UPPER(T.NO_EMPREGADO) CONTAINING " + Contendo(t);
        }
        // A worker with several bonds appears once per bond, earliest admission first.
        sql += " ORDER BY T.NO_EMPREGADO, V.DT_ADMISSAO_VINCULO";
    }
    TDataSetPtr ds = DBUtils()->AbrirConsulta(sql);
    for (ds->First(); !ds->Eof(); ds->Next()) {
        TItemLocalizado i;
        // Tipo 1 marks worker rows; only those rows fill PIS, category and admission.
        i.Tipo = trabalhador ? 1 : 0;
        i.TipoInscricao = ds->FieldByName("NU_TIPO_INSO_EMPRA").AsInteger();
        i.Inscricao = ds->FieldByName("NU_INSCRICAO").AsInt64();
        if (trabalhador) {
            i.PIS = ds->FieldByName("NU_PIS").AsInt64();
            i.Categoria = ds->FieldByName("NU_CATEGORIA").AsInteger();
            i.DataAdmissao = ds->FieldByName("DT_ADMISSAO_VINCULO").AsDateTime();
            i.Nome = ds->FieldByName("NO_EMPREGADO").AsString().trimmed();
        } else {
            i.Nome = ds->FieldByName("NO_RAZAO_SOCIAL").AsString().trimmed();
        }
        lista.append(i);
    }
    return lista;
}

QString TextoFiltro(const TCamposFiltro& c, const QString& rotuloInscricao, const QString& rotuloNome) {
    // A protocol box holding only points counts as empty. Its text is returned as typed, without
    // trimming.
    if (!TUtilitarios::SemPontos(c.Protocolo).trimmed().isEmpty())
        return QString::fromUtf8(ROTULO_PROTOCOLO) + c.Protocolo;
    if (!c.Inscricao.trimmed().isEmpty()) return rotuloInscricao + c.Inscricao.trimmed();
    if (!c.Nome.trimmed().isEmpty()) return rotuloNome + c.Nome.trimmed().toUpper();
    if (!c.PIS.trimmed().isEmpty()) return QString::fromUtf8(ROTULO_PIS) + c.PIS.trimmed();
    return QString();
}
