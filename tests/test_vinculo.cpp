// Employment bond: every field check with its codes and boundary dates, the
// loan checks, loads and lists, the validation flag and the check chain with
// the recording of inconsistencies.
#include "common/RegistroTeste.h"
#include "common/TolvTeste.h"
#include "registry/unTInconsistencia.h"

#include <QtTest>
#include <functional>
#include <memory>

using namespace registro_teste;

namespace {

// Turns a row's date text into a TDateTime. Empty text gives DataVazia and the literal "inv" gives
// DataInvalida, so rows can ask for missing or invalid dates. Any other text is parsed as
// yyyy-MM-dd, so "1998-01-22" becomes 22 January 1998 through QDateParaData.
TDateTime Data(const QString& t) {
    if (t.isEmpty()) return DataVazia;
    if (t == "inv") return DataInvalida;
    return QDateParaData(QDate::fromString(t, "yyyy-MM-dd"));
}

// "Campo=valor;Campo=valor" applied to a worker whose bond passes every check.
void Ajustar(TTrabalhador& t, const QString& ajustes) {
    // Writes go straight onto the bond the worker owns, so repeated calls build on one another.
    // detalheReforma relies on this: its second call keeps Saque=07 from the first.
    TVinculo* v = t.Vinculo();
    // Empty parts are skipped, so an empty ajustes string leaves the valid bond unchanged; the
    // "valido" rows depend on this.
    for (const QString& par : ajustes.split(';', Qt::SkipEmptyParts)) {
        // The key is the text before the first '=' and the value is everything after it, so "CBO="
        // gives an empty value and clears the field.
        const QString campo = par.section('=', 0, 0);
        const QString valor = par.section('=', 1);
        if (campo == "Categoria") v->Categoria = valor.toInt();
        else if (campo == "Mov") v->Movimentacao = valor;
        else if (campo == "Saque") v->Saque = valor;
        else if (campo == "CBO") v->CBO = valor;
        else if (campo == "Adm") v->Admissao = Data(valor);
        else if (campo == "Opcao") v->DataOpcao = Data(valor);
        else if (campo == "DtMov") v->DataMovimentacao = Data(valor);
        else if (campo == "Aviso") v->TipoAviso = valor.toInt();
        else if (campo == "DtAviso") v->DataAviso = Data(valor);
        else if (campo == "Horas") v->Horas = valor.toInt();
        else if (campo == "Repo") v->ReposicaoVagas = valor;
        else if (campo == "TipoTmdr") v->TipoInscricaoTomador = valor.toInt();
        else if (campo == "Tmdr") v->InscricaoTomador = valor.toLongLong();
        else if (campo == "Banco") v->Banco = valor;
        else if (campo == "Agencia") v->Agencia = valor;
        else if (campo == "Conta") v->Conta = valor;
        else if (campo == "CEI") { v->TipoInscricao = 2; v->Inscricao = CEI_DOMESTICO; }
        else if (campo == "Nasc") t.Nascimento = Data(valor);
        else if (campo == "Saldo") v->Rescisao()->SaldoRescisorio = valor.toDouble();
        else if (campo == "Email") v->EmailReposicao = valor;
        else qFatal("campo desconhecido %s", qPrintable(campo));
    }
}

// Looks up a rule name from the data table and runs the matching check on the bond. "Admissao" and
// "CategoriaBasica" pass true as their first argument. The rows show the effect for category 6:
// "Categoria" fails with 0412 while "CategoriaBasica" passes.
bool Rodar(TVinculo* v, const QString& regra) {
    // Being static and const, the table is built on the first call and reused by every later row.
    static const QHash<QString, std::function<bool(TVinculo*)>> regras{
        {"Categoria", [](TVinculo* x) { return x->ValidarCategoria(); }},
        {"CategoriaBasica", [](TVinculo* x) { return x->ValidarCategoria(true); }},
        {"CBO", [](TVinculo* x) { return x->ValidarCBO(); }},
        {"Admissao", [](TVinculo* x) { return x->ValidarAdmissao(true); }},
        {"DataOpcao", [](TVinculo* x) { return x->ValidarDataOpcao(); }},
        {"DataMov", [](TVinculo* x) { return x->ValidarDataMovimentacao(); }},
        {"Mov", [](TVinculo* x) { return x->ValidarMovimentacao(); }},
        {"Reforma", [](TVinculo* x) { return x->ValidarReformaTrabalhista(); }},
        {"TipoAviso", [](TVinculo* x) { return x->ValidarTipoAviso(); }},
        {"DataAviso", [](TVinculo* x) { return x->ValidarDataAviso(); }},
        {"Horas", [](TVinculo* x) { return x->ValidarHoras(); }},
        {"Repo", [](TVinculo* x) { return x->ValidarReposicaoVagas(); }},
        {"Saque", [](TVinculo* x) { return x->ValidarSaque(); }},
        {"Tomador", [](TVinculo* x) { return x->ValidarTomador(); }},
        {"InscTomador", [](TVinculo* x) { return x->ValidarInscricaoTomador(); }},
        {"Banco", [](TVinculo* x) { return x->ValidarBanco(); }},
        {"Agencia", [](TVinculo* x) { return x->ValidarAgencia(); }},
        {"Conta", [](TVinculo* x) { return x->ValidarConta(); }},
        {"Email", [](TVinculo* x) { return x->ValidarEmailReposicao(); }},
    };
    // For a name that is not a key, QHash::value returns an empty std::function, and calling it
    // throws std::bad_function_call. Rule names in regras_data must therefore match these keys
    // exactly.
    return regras.value(regra)(v);
}

}  // namespace

// Qt Test runs these private slots in declaration order. Each *_data slot feeds rows to the slot
// of the same name without the suffix. amb keeps one test environment alive across all of them.
class TesteVinculo : public QObject {
    Q_OBJECT
    std::unique_ptr<TAmbienteTeste> amb;

private slots:
    // Builds the environment once, before any test, and then inserts the default companies. The
    // stored bonds in cadeia rely on those companies, and the recorded inconsistency rows copy the
    // company name.
    void initTestCase() {
        amb = std::make_unique<TAmbienteTeste>();
        InserirEmpresasPadrao();
    }
    // Destroys the environment after the last test has run.
    void cleanupTestCase() { amb.reset(); }

    // Each row gives a rule to run, adjustments to the valid bond, and the expected message code.
    // An empty code means the check must pass and leave no code behind.
    void regras_data() {
        QTest::addColumn<QString>("regra");
        QTest::addColumn<QString>("ajustes");
        QTest::addColumn<QString>("codigo");
        // Short helper so each row fits on one line; nome must be unique, because Qt Test
        // identifies rows by that name.
        auto r = [](const char* nome, const char* regra, const char* ajustes, const char* codigo) {
            QTest::newRow(nome) << regra << ajustes << codigo;
        };
        // The valid bond passes every check.
        for (const char* regra : {"Categoria", "CBO", "Admissao", "DataOpcao", "DataMov", "Mov", "Reforma", "TipoAviso",
                                  "DataAviso", "Horas", "Repo", "Saque", "Tomador", "InscTomador", "Banco", "Agencia",
                                  "Conta", "Email"})
            QTest::newRow(qPrintable(QString("valido ") + regra)) << regra << "" << "";
        // Category -1, 0 and 2 each fail with a different code, so the check tells out-of-range
        // values apart from a valid but rejected one.
        r("categoria -1", "Categoria", "Categoria=-1", "14");
        r("categoria 0", "Categoria", "Categoria=0", "15");
        r("categoria 2", "Categoria", "Categoria=2", "0336");
        r("cnpj cat 6", "Categoria", "Categoria=6", "0412");
        r("basica cnpj cat 6", "CategoriaBasica", "Categoria=6", "");
        // Movement I4 is rejected outside category 6. The CEI rows show that the domestic
        // inscription changes the category outcome: category 1 fails, category 6 with I1 fails,
        // and category 6 with I4 passes.
        r("I4 fora cat 6", "Categoria", "Mov=I4", "0406");
        r("868 cat 1", "Categoria", "CEI=1", "0431");
        r("868 cat 6 I1", "Categoria", "CEI=1;Categoria=6", "0433");
        r("868 cat 6 I4", "Categoria", "CEI=1;Categoria=6;Mov=I4", "");
        // The domestic CBO and category 6 must appear together: either one alone fails with its
        // own code. An empty CBO and an all-zero CBO share code 0017.
        r("cbo domestico fora cat 6", "CBO", "CBO=005121", "0390");
        r("cat 6 sem cbo domestico", "CBO", "Categoria=6", "0016");
        r("cat 6 cbo domestico", "CBO", "Categoria=6;CBO=005121", "");
        r("cbo vazio", "CBO", "CBO=", "0017");
        r("cbo zeros", "CBO", "CBO=000000", "0017");
        r("cbo inexistente", "CBO", "CBO=999999", "0337");
        r("admissao 1900", "Admissao", "Adm=1900-01-01", "0043");
        r("admissao vazia", "Admissao", "Adm=", "0039");
        r("admissao invalida", "Admissao", "Adm=inv", "0046");
        // Boundary triples bracket each limit date by one day. For category 4, 21/01/1998 fails
        // and 22/01/1998 passes, so the limit is inclusive; category 7 behaves the same way at
        // 20/12/2000.
        r("cat 4 21/01/1998", "Admissao", "Categoria=4;Adm=1998-01-21", "0041");
        r("cat 4 22/01/1998", "Admissao", "Categoria=4;Adm=1998-01-22", "");
        r("cat 4 23/01/1998", "Admissao", "Categoria=4;Adm=1998-01-23", "");
        r("cat 7 19/12/2000", "Admissao", "Categoria=7;Adm=2000-12-19", "0040");
        r("cat 7 20/12/2000", "Admissao", "Categoria=7;Adm=2000-12-20", "");
        r("cat 7 21/12/2000", "Admissao", "Categoria=7;Adm=2000-12-21", "");
        // A birth date after the valid bond's admission makes the admission check fail.
        r("nascimento depois", "Admissao", "Nasc=2010-03-01", "0044");
        r("opcao invalida", "DataOpcao", "Opcao=inv", "0060");
        r("opcao 1900", "DataOpcao", "Opcao=1900-01-01", "0382");
        r("opcao vazia", "DataOpcao", "Opcao=", "0057");
        r("opcao antes admissao", "DataOpcao", "Opcao=2010-02-28", "0059");
        // The option-date limits follow the same pattern: the first passing day is 01/01/1967 for
        // categories 1 and 3, 02/06/1981 for category 5, 01/03/2000 for category 6 and 20/12/2000
        // for category 7. The latest allowed day is 05/10/1988, since 06/10/1988 fails with 0058.
        r("cat 1 opcao 1966", "DataOpcao", "Adm=1960-01-01;Opcao=1966-12-31", "0061");
        r("cat 1 opcao 1967", "DataOpcao", "Adm=1960-01-01;Opcao=1967-01-01", "");
        r("cat 1 opcao 02/01/1967", "DataOpcao", "Adm=1960-01-01;Opcao=1967-01-02", "");
        r("cat 3 opcao 31/12/1966", "DataOpcao", "Categoria=3;Adm=1960-01-01;Opcao=1966-12-31", "0061");
        r("cat 3 opcao 01/01/1967", "DataOpcao", "Categoria=3;Adm=1960-01-01;Opcao=1967-01-01", "");
        r("cat 5 opcao 01/06/1981", "DataOpcao", "Categoria=5;Adm=1980-01-01;Opcao=1981-06-01", "0394");
        r("cat 5 opcao 02/06/1981", "DataOpcao", "Categoria=5;Adm=1980-01-01;Opcao=1981-06-02", "");
        r("cat 5 opcao 03/06/1981", "DataOpcao", "Categoria=5;Adm=1980-01-01;Opcao=1981-06-03", "");
        r("opcao depois de 05/10/1988", "DataOpcao", "Adm=1980-01-01;Opcao=1988-10-06", "0058");
        r("opcao em 05/10/1988", "DataOpcao", "Adm=1980-01-01;Opcao=1988-10-05", "");
        r("opcao em 04/10/1988", "DataOpcao", "Adm=1980-01-01;Opcao=1988-10-04", "");
        r("cat 6 opcao fev 2000", "DataOpcao", "Categoria=6;Adm=1999-01-01;Opcao=2000-02-29", "0182");
        r("cat 6 opcao mar 2000", "DataOpcao", "Categoria=6;Adm=1999-01-01;Opcao=2000-03-01", "");
        r("cat 6 opcao 02/03/2000", "DataOpcao", "Categoria=6;Adm=1999-01-01;Opcao=2000-03-02", "");
        r("cat 7 opcao 19/12/2000", "DataOpcao", "Categoria=7;Adm=2000-12-19;Opcao=2000-12-19", "0181");
        r("cat 7 opcao 20/12/2000", "DataOpcao", "Categoria=7;Adm=2000-12-20;Opcao=2000-12-20", "");
        r("cat 7 opcao 21/12/2000", "DataOpcao", "Categoria=7;Adm=2000-12-21;Opcao=2000-12-21", "");
        r("cat 4 opcao 21/01/1998", "DataOpcao", "Categoria=4;Adm=1998-01-21;Opcao=1998-01-21", "0180");
        r("cat 4 opcao 22/01/1998", "DataOpcao", "Categoria=4;Adm=1998-01-22;Opcao=1998-01-22", "");
        r("cat 4 opcao 23/01/1998", "DataOpcao", "Categoria=4;Adm=1998-01-23;Opcao=1998-01-23", "");
        // An option date differing from the admission date fails with 0056 for categories 1 and 7
        // but passes for categories 5 and 6.
        r("opcao diferente cat 1", "DataOpcao", "Adm=1988-10-05;Opcao=1988-10-06", "0056");
        r("opcao diferente cat 7", "DataOpcao", "Categoria=7;Adm=2001-01-01;Opcao=2001-01-02", "0056");
        r("opcao diferente cat 5", "DataOpcao", "Categoria=5;Adm=1988-10-05;Opcao=1988-10-06", "");
        r("opcao diferente cat 6", "DataOpcao", "Categoria=6;Adm=2001-01-01;Opcao=2001-01-02", "");
        r("mov invalida", "DataMov", "DtMov=inv", "0051");
        r("mov 1900", "DataMov", "DtMov=1900-01-01", "0383");
        r("mov vazia", "DataMov", "DtMov=", "0050");
        // Once the option date is cleared, a movement before admission fails with 0175 instead of
        // the option-based code 0426. For movement dates, 15/02/1998 fails and 16/02/1998 is the
        // first day allowed.
        r("mov antes opcao", "DataMov", "Opcao=2010-03-05;DtMov=2010-03-04", "0426");
        r("mov antes admissao", "DataMov", "Opcao=;DtMov=2010-02-01", "0175");
        r("mov 15/02/1998", "DataMov", "Adm=1990-01-01;Opcao=1990-01-01;DtMov=1998-02-15", "0393");
        r("mov 16/02/1998", "DataMov", "Adm=1990-01-01;Opcao=1990-01-01;DtMov=1998-02-16", "");
        r("mov 17/02/1998", "DataMov", "Adm=1990-01-01;Opcao=1990-01-01;DtMov=1998-02-17", "");
        r("movimento vazio", "Mov", "Mov=", "0027");
        // I3 paired with a non-zero severance balance fails with its own code, 0483.
        r("I3 com saldo", "Mov", "Mov=I3;Saldo=10", "0483");
        r("movimento inexistente", "Mov", "Mov=X9", "0338");
        // For the labour-reform check, an I5 or I6 movement dated 10/11/2017 fails and 11/11/2017
        // passes. I6 outside category 4 and I5 without withdrawal code 07 fail with separate
        // codes.
        r("I5 10/11/2017", "Reforma", "Mov=I5;Saque=07;DtMov=2017-11-10", "0509");
        r("I5 11/11/2017", "Reforma", "Mov=I5;Saque=07;DtMov=2017-11-11", "");
        r("I5 12/11/2017", "Reforma", "Mov=I5;Saque=07;DtMov=2017-11-12", "");
        r("I6 cat 4 10/11/2017", "Reforma", "Categoria=4;Adm=2010-02-01;Opcao=2010-02-01;Mov=I6;Saque=07;DtMov=2017-11-10", "0509");
        r("I6 cat 4 11/11/2017", "Reforma", "Categoria=4;Adm=2010-02-01;Opcao=2010-02-01;Mov=I6;Saque=07;DtMov=2017-11-11", "");
        r("I6 fora cat 4", "Reforma", "Mov=I6;Saque=07;DtMov=2018-01-01", "0510");
        r("I5 sem saque 07", "Reforma", "Mov=I5;Saque=01;DtMov=2018-01-01", "0511");
        // Category 5 fails with 0512 when it keeps the valid bond's own notice type.
        r("cat 5 aviso 1", "TipoAviso", "Categoria=5", "0512");
        r("I3 indenizado", "TipoAviso", "Mov=I3;Aviso=2", "0423");
        r("aviso 4", "TipoAviso", "Aviso=4", "0080");
        r("aviso data invalida", "DataAviso", "DtAviso=inv", "0331");
        // Notice type 2, while the valid bond's notice date is still set, fails with 0145.
        r("aviso indenizado com data", "DataAviso", "Aviso=2", "0145");
        r("aviso 1900", "DataAviso", "DtAviso=1900-01-01", "0384");
        // A notice before admission and a notice after the movement share code 0399. The rows
        // treat 2020-05-10 as the movement day: that date passes and the next day fails.
        r("aviso antes admissao", "DataAviso", "DtAviso=2010-02-28", "0399");
        r("aviso depois mov", "DataAviso", "DtAviso=2020-05-11", "0399");
        r("aviso no dia da mov", "DataAviso", "DtAviso=2020-05-10", "");
        r("horas 0", "Horas", "Horas=0", "0111");
        r("reposicao vazia", "Repo", "Repo=", "0114");
        r("reposicao X", "Repo", "Repo=X", "0115");
        // Lowercase "s" is accepted while "X" is not, so the vacancy check does not require an
        // uppercase value.
        r("reposicao s", "Repo", "Repo=s", "");
        r("saque vazio", "Saque", "Saque=", "0029");
        r("saque sem combinacao", "Saque", "Saque=02", "0480");
        r("saque inexistente", "Saque", "Saque=99", "0480");
        // The taker needs a valid inscription type. Both type 3 and an inscription with no type
        // fail with 0148.
        r("tomador tipo 3", "Tomador", "TipoTmdr=3", "0148");
        r("tomador sem tipo", "Tomador", "Tmdr=11222333000181", "0148");
        // The taker inscription is checked by type: a CNPJ that differs only in its last digit
        // fails with 0069, and a bad CEI fails with 0054.
        r("tomador cnpj errado", "InscTomador", "TipoTmdr=1;Tmdr=11222333000182", "0069");
        r("tomador cnpj", "InscTomador", "TipoTmdr=1;Tmdr=11222333000181", "");
        r("tomador cei errado", "InscTomador", "TipoTmdr=2;Tmdr=123456789019", "0054");
        // The bank must be three digits and not zero. A blank bank fails only once an agency is
        // given, with code 0031.
        r("banco dois digitos", "Banco", "Banco=01;Agencia=1;Conta=1", "0032");
        r("banco zero", "Banco", "Banco=000;Agencia=1;Conta=1", "0032");
        r("banco vazio com agencia", "Banco", "Agencia=1", "0031");
        r("banco ok", "Banco", "Banco=001;Agencia=1;Conta=1", "");
        // An all-zero agency and an agency containing a letter share code 0023. A blank agency
        // fails with 0022 once a bank is given.
        r("agencia zero", "Agencia", "Banco=001;Agencia=0000;Conta=1", "0023");
        r("agencia letra", "Agencia", "Banco=001;Agencia=12A;Conta=1", "0023");
        r("agencia vazia com banco", "Agencia", "Banco=001", "0022");
        r("conta zero", "Conta", "Banco=001;Agencia=1;Conta=0.0", "0150");
        // The account check also reports bank and agency problems, returning their codes 0032 and
        // 0023.
        r("conta sem banco", "Conta", "Agencia=1;Conta=1.2", "0032");
        r("conta sem agencia", "Conta", "Banco=001;Conta=12", "0023");
        r("conta vazia com banco", "Conta", "Banco=001;Agencia=1", "0150");
        // A missing '@', a second '@' and a space all share code 0065. Underscores, hyphens and
        // digits are accepted.
        r("email sem arroba", "Email", "Email=rh.empresa.com", "0065");
        r("email dois arrobas", "Email", "Email=a@b@c.com", "0065");
        r("email com branco", "Email", "Email=a b@c.com", "0065");
        r("email ok", "Email", "Email=rh_1-a@c.com.br", "");
    }
    // Each row starts from a newly filled worker, so adjustments never carry over between rows.
    // Comparing the code as well as the result makes a stale message left by a passing check fail
    // the row too.
    void regras() {
        QFETCH(QString, regra);
        QFETCH(QString, ajustes);
        QFETCH(QString, codigo);
        TTrabalhador t;
        PreencherValido(t, Pis("1204567890"));
        Ajustar(t, ajustes);
        TVinculo* v = t.Vinculo();
        QCOMPARE(Rodar(v, regra), codigo.isEmpty());
        QCOMPARE(v->CodigoMensagem(), codigo);
    }

    // Shows what Detalhe holds for a failed reform check. The dated case gives the date and then
    // the movement code. The second case gives the movement code and then "01".
    void detalheReforma() {
        TTrabalhador t;
        PreencherValido(t, Pis("1204567890"));
        Ajustar(t, "Mov=I5;Saque=07;DtMov=2017-11-10");
        QVERIFY(!t.Vinculo()->ValidarReformaTrabalhista());
        QCOMPARE(t.Vinculo()->Detalhe, QString("10/11/2017  -  I5"));
        // Saque=07 from the first call is still set here, so only the movement and date change.
        Ajustar(t, "Mov=I6;DtMov=2018-01-01");
        QVERIFY(!t.Vinculo()->ValidarReformaTrabalhista());
        QCOMPARE(t.Vinculo()->Detalhe, QString("I6  -  01"));
    }

    // The list of admissions from the file is matched by PIS. With the flag true, an entry for the
    // same PIS with another admission date fails with 0443; with the flag false the list is
    // ignored. Changing the entry's PIS to 1 removes the match, so the check passes again.
    void admissaoContraOutrosRegistros() {
        TTrabalhador t;
        PreencherValido(t, Pis("1204567890"));
        TVinculo* v = t.Vinculo();
        QList<TAdmissaoArquivo> arquivo{{v->PIS, D(1979, 1, 1)}};
        QVERIFY(!v->ValidarAdmissao(true, &arquivo));
        QCOMPARE(v->CodigoMensagem(), QString("0443"));
        QVERIFY(v->ValidarAdmissao(false, &arquivo));
        arquivo[0].pis = 1;
        QVERIFY(v->ValidarAdmissao(true, &arquivo));
    }

    // Inserts balance-complement rows under the valid bond's own key. One complement at 05/2020 is
    // accepted, but a second one at 06/2020 makes the movement-date check fail with 0441. The
    // final DELETE empties the table again, so later tests do not see these rows.
    void movimentacaoComComplementoPosterior() {
        TTrabalhador t;
        PreencherValido(t, Pis("1204567890"));
        const TChaveVinculo k = t.Vinculo()->Chave();
        const QString cols = "NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO";
        // The values come from the bond's key in column order: type 1, inscription, PIS, category
        // 1 and the admission date formatted by SqlData.
        const QString vals = "1, " + QString::number(k.inscricao) + ", " + QString::number(k.pis) + ", 1, " +
                             TUtilitarios::SqlData(k.admissao);
        DBUtils()->ExecutarSQL("INSERT INTO SVADBG07_COMPLEMENTO_SALDO (" + cols +
                               ", NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA) VALUES (" + vals + ", 1, 2020, 5)");
        QVERIFY(t.Vinculo()->ValidarDataMovimentacao());
        DBUtils()->ExecutarSQL("INSERT INTO SVADBG07_COMPLEMENTO_SALDO (" + cols +
                               ", NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA) VALUES (" + vals + ", 2, 2020, 6)");
        QVERIFY(!t.Vinculo()->ValidarDataMovimentacao());
        QCOMPARE(t.Vinculo()->CodigoMensagem(), QString("0441"));
        DBUtils()->ExecutarSQL("DELETE FROM SVADBG07_COMPLEMENTO_SALDO");
    }

    // Each check has its own expected-code column; an empty cell means that check must pass and
    // leave no code.
    void consignados_data() {
        QTest::addColumn<QString>("linhas");  // rows "inst|contrato|data" separated by ';'
        QTest::addColumn<QString>("contratos");
        QTest::addColumn<QString>("instituicoes");
        QTest::addColumn<QString>("cadastradas");
        QTest::addColumn<QString>("datas");
        QTest::newRow("ok") << "00001|CT1|10/02/2019" << "" << "" << "" << "";
        QTest::newRow("sem linhas") << "" << "" << "514" << "" << "";
        QTest::newRow("contrato repetido") << "00001|AAAA|10/02/2019" << "490" << "" << "" << "";
        QTest::newRow("contrato vazio") << "00001||10/02/2019" << "494" << "" << "" << "";
        QTest::newRow("sem instituicao") << "|CT1|10/02/2019" << "" << "514" << "495" << "";
        QTest::newRow("instituicao inexistente") << "99999|CT1|10/02/2019" << "" << "" << "491" << "";
        QTest::newRow("sem data") << "00001|CT1|  /  /    " << "" << "" << "" << "516";
        // The checks cover every row. Here the first row is valid, but the second trips both the
        // contract check (490) and the date check (516).
        QTest::newRow("segunda falha") << "00001|CT1|10/02/2019;00003|X|" << "490" << "" << "" << "516";
    }
    // All four checks run on the same bond in turn, each followed by a comparison of its code. A
    // check that passes must therefore clear any code left by the previous one.
    void consignados() {
        QFETCH(QString, linhas);
        QFETCH(QString, contratos);
        QFETCH(QString, instituicoes);
        QFETCH(QString, cadastradas);
        QFETCH(QString, datas);
        TVinculo v;
        // The first entry is a header row and the data rows follow it. With the header alone, the
        // "sem linhas" row still fails ValidarInstituicoes with 514.
        v.Consignados = {{"Inst. Consignatária", "Número Contrato", "Data Assinatura"}};
        for (const QString& l : linhas.split(';', Qt::SkipEmptyParts)) v.Consignados << l.split('|');
        QCOMPARE(v.ValidarContratos(), contratos.isEmpty());
        QCOMPARE(v.CodigoMensagem(), contratos);
        QCOMPARE(v.ValidarInstituicoes(), instituicoes.isEmpty());
        QCOMPARE(v.CodigoMensagem(), instituicoes);
        QCOMPARE(v.ValidarInstituicoesCadastradas(), cadastradas.isEmpty());
        QCOMPARE(v.CodigoMensagem(), cadastradas);
        QCOMPARE(v.ValidarDatasContrato(), datas.isEmpty());
        QCOMPARE(v.CodigoMensagem(), datas);
    }

    // A new bond describes its notice as an empty string. Set types are formatted as "n - text",
    // as shown for 3 and 2.
    void descricaoAviso() {
        TVinculo v;
        QCOMPARE(v.DescricaoAviso(), QString());
        v.TipoAviso = 3;
        QCOMPARE(v.DescricaoAviso(), QString("3 - Ausência/Dispensa"));
        v.TipoAviso = 2;
        QCOMPARE(v.DescricaoAviso(), QString("2 - Indenizado"));
    }

    // Loads, lists and the check chain over stored bonds.
    void cadeia() {
        // Empties the inconsistency table first, so the counts below only see rows written by this
        // test.
        DBUtils()->ExecutarSQL("DELETE FROM SVADBG18_INCONSISTENCIA_ARQUIVO");
        // One valid worker and three broken ones: zero hours, an unknown CBO, and a PIS passed as
        // raw text rather than through Pis().
        TTrabalhador ok, semHoras, cboRuim, pisRuim;
        PreencherValido(ok, Pis("1204567890"));
        PreencherValido(semHoras, Pis("1304567890"));
        semHoras.Vinculo()->Horas = 0;
        PreencherValido(cboRuim, Pis("1404567890"));
        cboRuim.Vinculo()->CBO = "999999";
        PreencherValido(pisRuim, "12345678900");
        QVERIFY(ok.Incluir());
        QVERIFY(semHoras.Incluir());
        QVERIFY(cboRuim.Incluir());
        QVERIFY(pisRuim.Incluir());
        // All marked for the movement; one without a movement code at all.
        DBUtils()->ExecutarSQL("UPDATE SVADBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 1");
        TVinculo lista;
        // With every bond marked, the unfiltered listing finds all four. Filtering by type 1,
        // company CNPJ and PIS narrows it to one, and that bond's fields are then loaded into
        // lista.
        QVERIFY(lista.ListarMovimento(true));
        QCOMPARE(lista.Quantidade(), 4);
        QVERIFY(lista.ListarMovimento(false, 1, CNPJ_EMPRESA, Pis("1304567890").toLongLong()));
        QCOMPARE(lista.Quantidade(), 1);
        QCOMPARE(lista.Horas, 0);
        QCOMPARE(lista.DescricaoMovimentacao.left(9), QString("Rescisão "));
        // Both static lookups take a key: for this bond the movement code is "I1" and the dissidio
        // amount is 0.0.
        QCOMPARE(TVinculo::MovimentacaoPorChave(lista.Chave()), QString("I1"));
        QCOMPARE(TVinculo::DissidioPorChave(lista.Chave()), 0.0);

        bool temInconsistencias = false;
        QVERIFY(lista.ListarTodos());
        QCOMPARE(lista.Quantidade(), 4);
        // With recording on, the chain sets temInconsistencias. The valid bond ends as "N1",
        // keeping its movement mark, while each failing bond ends as "S0". Three rows are written
        // for file 3, one each for codes 111, 337 and 109.
        lista.ValidarVinculos(true, &temInconsistencias);
        QVERIFY(temInconsistencias);
        // Joins the validation flag and the movement state into one string, such as "S0", so a
        // single comparison checks both.
        auto estado = [](const QString& pis) {
            return Texto("SELECT IC_VALIDACAO_VINCULO || IC_ESTADO_MOVIMENTO FROM SVADBG04_VINCULO_EMPREGATICIO WHERE NU_PIS = " + pis);
        };
        QCOMPARE(estado(Pis("1204567890")), QString("N1"));
        QCOMPARE(estado(Pis("1304567890")), QString("S0"));
        QCOMPARE(estado(Pis("1404567890")), QString("S0"));
        QCOMPARE(estado("12345678900"), QString("S0"));
        QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 3"), 3);
        // The row recorded for the zero-hours failure copies the worker, company, responsible
        // party, admission date and category.
        QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBG18_INCONSISTENCIA_ARQUIVO WHERE NU_MENSAGEM = 111 AND CO_PIS_INCONSISTENCIA = '" +
                        Pis("1304567890") + "' AND NO_EMPREGADO = 'MARIA DA SILVA' AND NO_RAZAO_SOCIAL = 'EMPRESA TESTE LTDA' "
                        "AND NO_RAZAO_SOCIAL_RSPNL_INCNA = 'ESCRITORIO RESPONSAVEL' AND DT_ADMISSAO_INCONSISTENCIA = '2010-03-01' "
                        "AND CO_CATEGORIA_INCONSISTENCIA = '1'"), 1);
        QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBG18_INCONSISTENCIA_ARQUIVO WHERE NU_MENSAGEM = 337"), 1);
        QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBG18_INCONSISTENCIA_ARQUIVO WHERE NU_MENSAGEM = 109"), 1);

        // Without recording: flags only; the responsible party given by the caller.
        DBUtils()->ExecutarSQL("DELETE FROM SVADBG18_INCONSISTENCIA_ARQUIVO");
        // Without recording, the chain returns the first failing code, 0111, and writes no
        // inconsistency rows.
        QVERIFY(lista.CarregarPorChave(semHoras.Vinculo()->Chave()));
        QCOMPARE(lista.ValidarVinculos(false), QString("0111"));
        QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBG18_INCONSISTENCIA_ARQUIVO"), 0);
        // A fixed bond passes again and the flag clears.
        DBUtils()->ExecutarSQL("UPDATE SVADBG04_VINCULO_EMPREGATICIO SET QT_HORAS_TRBS_SMNA = 40 WHERE NU_PIS = " + Pis("1304567890"));
        // Reloading after the hours were fixed shows Validacao still set from the earlier run. A
        // clean pass with a caller-supplied responsible party returns an empty string and resets
        // the state to "N0".
        QVERIFY(lista.CarregarPorChave(semHoras.Vinculo()->Chave()));
        QVERIFY(lista.Validacao);
        TIdentificacaoResponsavel resp{1, "99888777000161", "OUTRO"};
        QCOMPARE(lista.ValidarVinculos(true, nullptr, &resp), QString());
        QCOMPARE(estado(Pis("1304567890")), QString("N0"));

        // MarcarValidacao over all bonds.
        DBUtils()->ExecutarSQL("UPDATE SVADBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 1");
        // With a second argument of true, all four bonds get 'S' and movement state 0. With false,
        // all four get 'N'.
        QVERIFY(lista.MarcarValidacao(true, true));
        QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBG04_VINCULO_EMPREGATICIO WHERE IC_VALIDACAO_VINCULO = 'S' AND IC_ESTADO_MOVIMENTO = 0"), 4);
        QVERIFY(lista.MarcarValidacao(true, false));
        QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBG04_VINCULO_EMPREGATICIO WHERE IC_VALIDACAO_VINCULO = 'N'"), 4);

        // A bond with no movement code still lists (and fails the chain).
        DBUtils()->ExecutarSQL("UPDATE SVADBG04_VINCULO_EMPREGATICIO SET CO_MOVIMENTACAO = NULL WHERE NU_PIS = " + Pis("1204567890"));
        // Setting the movement code to NULL does not remove the bond from ListarTodos. The chain
        // then fails with 0027, the same code as an empty movement in regras.
        QVERIFY(lista.ListarTodos());
        QCOMPARE(lista.Quantidade(), 4);
        QVERIFY(lista.CarregarPorChave(ok.Vinculo()->Chave()));
        QCOMPARE(lista.ValidarVinculos(false), QString("0027"));
        // Loading by a key that matches no stored bond returns false.
        QVERIFY(!lista.CarregarPorChave(TChaveVinculo{1, 1, 1, 1, D(2000, 1, 1)}));
    }
};

// Supplies main() without starting a GUI application. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TesteVinculo)
#include "test_vinculo.moc"
