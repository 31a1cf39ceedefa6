// tolv-cli: the program's jobs without a window, for automation.
#include "app/unTConfiguracao.h"
#include "calc/unDatasProcesso.h"
#include "files/in/unTArqFolha.h"
#include "registry/unTInconsistencia.h"
#include "calc/unTCalculo.h"
#include "maintenance/unTBackup.h"
#include "store/unTAmbiente.h"
#include "store/unTDBUtils.h"
#include "store/unTUtilitarios.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTextStream>

#include <functional>
#include <map>
#include <optional>

namespace {

QTextStream& Saida() {
    static QTextStream s(stdout);
    return s;
}
QTextStream& Erro() {
    static QTextStream s(stderr);
    return s;
}

const char* const AJUDA =
    "uso: tolv-cli [--pasta PASTA] COMANDO [ARGUMENTOS]\n"
    "\n"
    "Executa as tarefas do TOLV Eletrônica sem janela, sobre o banco BD/TOLV.FDB\n"
    "da pasta do programa (ou da PASTA indicada, que deve ter MIRZ.ini e BD/).\n"
    "\n"
    "Comandos:\n"
    "  consultar \"SELECT ...\"   executa uma consulta e imprime as linhas: uma linha\n"
    "                           de cabeçalho e uma por registro, campos separados por ';'\n"
    "                           (datas dd/mm/aaaa, valores com '.', nulo = vazio)\n"
    "  calcular [--data dd/mm/aaaa] [--todos | --vinculo TIPO:INSCRICAO:PIS:CATEGORIA:dd/mm/aaaa ...]\n"
    "                           calcula as rescisões sem gravar nada: por padrão os vínculos\n"
    "                           marcados no movimento (estado 1), com --todos todos os\n"
    "                           vínculos com data de movimentação, com --vinculo (repetível)\n"
    "                           os vínculos indicados; na data de pagamento do movimento\n"
    "                           aberto ou na data de --data. Imprime um cabeçalho e uma\n"
    "                           linha por vínculo e linha de cálculo (406 mês anterior,\n"
    "                           407 mês da rescisão, 408 aviso prévio, 400 multa\n"
    "                           rescisória): chave, vencimento, depósito, JAM, multa,\n"
    "                           contribuição, multa da contribuição, JAM do saldo, base da\n"
    "                           multa, total do vínculo, código de erro e resultado (OK ou\n"
    "                           FALHA); campos separados por ';', valores com '.' e duas\n"
    "                           casas, datas dd/mm/aaaa\n"
    "  importar-folha ARQUIVO   importa uma folha de pagamento (TOLV.RE): mostra o\n"
    "                           andamento e, quando o arquivo é recusado, as\n"
    "                           inconsistências (linha, registro, código e texto);\n"
    "                           sai com 1 quando nada foi importado\n"
    "  backup [ARQUIVO]         gera o backup da base (arquivo zip protegido por senha);\n"
    "                           sem ARQUIVO, Backup/TOLV_db_aaaammddhhnn.zip na pasta\n"
    "                           do programa; imprime o caminho do arquivo gerado\n"
    "  restaurar ARQUIVO [--validar-vinculos | --sem-validar]\n"
    "                           substitui todo o conteúdo da base pelo backup, em uma\n"
    "                           transação (em qualquer falha nada é alterado); o backup\n"
    "                           de outra versão exige uma das opções: --validar-vinculos\n"
    "                           valida de novo os vínculos restaurados (e lista as\n"
    "                           inconsistências), --sem-validar retira do movimento os\n"
    "                           vínculos já marcados como inválidos\n"
    "  --help                   mostra esta ajuda\n"
    "\n"
    "Códigos de saída: 0 sucesso; 1 falha; 2 uso incorreto.\n";

QString Celula(const TCampo& c) {
    const QVariant v = c.Valor();
    if (v.isNull()) return QString();
    QString s;
    switch (v.typeId()) {
    case QMetaType::QDate: s = v.toDate().toString("dd/MM/yyyy"); break;
    case QMetaType::QDateTime: s = v.toDateTime().toString("dd/MM/yyyy hh:mm:ss"); break;
    case QMetaType::QTime: s = v.toTime().toString("hh:mm:ss"); break;
    case QMetaType::Double: s = QString::number(v.toDouble(), 'g', 15); break;
    case QMetaType::QByteArray: s = QString::fromLatin1(v.toByteArray().toHex()); break;
    default: s = v.toString();
    }
    if (s.contains(';') || s.contains('"') || s.contains('\n') || s.contains('\r'))
        s = '"' + s.replace("\"", "\"\"") + '"';
    return s;
}

// Opens the database of the program folder as the window does; false (with the
// reason on standard error) when it cannot.
bool Abrir(TIbxUtils& bd) {
    QStringList linhas;
    const QString ini = CaminhoAplicacao(ARQUIVO_CONFIGURACAO);
    if (!QFileInfo::exists(ini)) {
        Erro() << "Arquivo MIRZ.ini não existente: " << ini << "\n";
        return false;
    }
    if (!CarregarLinhasConfiguracao(ini, linhas)) {
        Erro() << "Não foi possível ler o arquivo MIRZ.ini: " << ini << "\n";
        return false;
    }
    bd.DefinirCaminho(CaminhoAplicacao("BD/TOLV.FDB"));
    bd.DefinirUsuario(USUARIO_BANCO);
    bd.DefinirSenha(SENHA_BANCO);
    try {
        bd.Conectar();
        DefinirDBUtils(&bd);
        Configuracao() = InterpretarConfiguracao(linhas);
        bd.DefinirLog(Configuracao().LogSQL);
        CarregarDataEdital();
        CarregarDataPagamento();
    } catch (const std::exception& e) {
        Erro() << "Não foi possível abrir o banco de dados " << bd.Caminho() << ":\n" << e.what() << "\n";
        return false;
    }
    return true;
}

int Consultar(TIbxUtils& bd, const QStringList& args) {
    if (args.size() != 1) {
        Erro() << "uso: tolv-cli consultar \"SELECT ...\"\n";
        return 2;
    }
    TDataSetPtr ds;
    try {
        ds = bd.AbrirConsulta(args.first());
    } catch (const std::exception& e) {
        Erro() << "Erro na consulta:\n" << e.what() << "\n";
        return 1;
    }
    Saida() << ds->Colunas().join(';') << "\n";
    for (ds->First(); !ds->Eof(); ds->Next()) {
        QStringList celulas;
        for (int i = 0; i < ds->FieldCount(); ++i) celulas << Celula(ds->Fields(i));
        Saida() << celulas.join(';') << "\n";
    }
    return 0;
}

QString Valor2(double v) {
    if (v == 0.0) v = 0.0;
    return QString::number(v, 'f', 2);
}

QString DataTexto(TDateTime d) { return d > 0 ? DataParaQDate(d).toString("dd/MM/yyyy") : QString(); }

int Calcular(TIbxUtils& bd, const QStringList& args) {
    const char* const uso =
        "uso: tolv-cli calcular [--data dd/mm/aaaa] [--todos | --vinculo TIPO:INSCRICAO:PIS:CATEGORIA:dd/mm/aaaa ...]\n";
    std::optional<TDateTime> data;
    bool todos = false;
    QStringList chaves;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == "--todos") {
            todos = true;
        } else if ((a == "--data" || a == "--vinculo") && i + 1 < args.size()) {
            const QString valor = args.at(++i);
            if (a == "--data") {
                const QDate d = QDate::fromString(valor, "dd/MM/yyyy");
                if (!d.isValid()) {
                    Erro() << "Data inválida: " << valor << "\n" << uso;
                    return 2;
                }
                data = QDateParaData(d);
            } else {
                chaves << valor;
            }
        } else {
            Erro() << "Argumento inválido: " << a << "\n" << uso;
            return 2;
        }
    }
    if (todos && !chaves.isEmpty()) {
        Erro() << "--todos e --vinculo não podem ser usados juntos\n" << uso;
        return 2;
    }
    QString condicao = "VINC.IC_ESTADO_MOVIMENTO = 1";
    if (todos) condicao = "VINC.DT_MOVIMENTACAO_VINCULO IS NOT NULL";
    if (!chaves.isEmpty()) {
        QStringList partes;
        for (const QString& c : chaves) {
            const QStringList p = c.split(':');
            const QDate adm = p.size() == 5 ? QDate::fromString(p.at(4), "dd/MM/yyyy") : QDate();
            bool ok1 = false, ok2 = false, ok3 = false, ok4 = false;
            const int tipo = p.value(0).toInt(&ok1);
            const qint64 insc = p.value(1).toLongLong(&ok2);
            const qint64 pis = p.value(2).toLongLong(&ok3);
            const int cat = p.value(3).toInt(&ok4);
            if (!adm.isValid() || !ok1 || !ok2 || !ok3 || !ok4) {
                Erro() << "Vínculo inválido: " << c << "\n" << uso;
                return 2;
            }
            TDadosCalculo chave;
            chave.tipoInscricao = tipo;
            chave.inscricao = insc;
            chave.pis = pis;
            chave.categoria = cat;
            chave.admissao = QDateParaData(adm);
            partes << "(" + chave.CondicaoChave("VINC") + ")";
        }
        condicao = partes.join(" OR ");
    }
    if (!data && DataPagamento <= 0) {
        Erro() << "Não há movimento aberto: informe a data de pagamento com --data dd/mm/aaaa\n";
        return 1;
    }
    Saida() << "TIPO;INSCRICAO;PIS;CATEGORIA;ADMISSAO;LINHA;VENCIMENTO;DEPOSITO;JAM;MULTA;CONTRIBUICAO;"
               "MULTA_CONTRIBUICAO;JAM_SALDO;BASE_MULTA;TOTAL;ERRO;RESULTADO\n";
    // Nothing is kept: the lookups may record inconsistencies; they are undone.
    bd.IniciarTransacao();
    try {
        const std::vector<TDadosCalculo> vinculos = TCalculo::ListarDados(condicao);
        TCalculo motor;
        motor.DefinirDataPagamento(data ? data : std::optional<TDateTime>(DataPagamento));
        for (const TDadosCalculo& v : vinculos) {
            const bool ok = motor.CalcularVinculo(v);
            const QString chave = QString("%1;%2;%3;%4;%5")
                                      .arg(v.tipoInscricao)
                                      .arg(v.inscricao)
                                      .arg(v.pis, 11, 10, QChar('0'))
                                      .arg(v.categoria)
                                      .arg(DataTexto(v.admissao));
            for (const TLinhaCalculo& l : motor.Linhas()) {
                Saida() << chave << ';' << l.codigo << ';' << DataTexto(l.vencimento) << ';' << Valor2(l.deposito)
                        << ';' << Valor2(l.jam) << ';' << Valor2(l.multa) << ';' << Valor2(l.contribuicao) << ';'
                        << Valor2(l.multaContribuicao) << ';' << Valor2(motor.JamSaldo()) << ';'
                        << Valor2(motor.BaseMultaRescisoria()) << ';' << Valor2(ok ? motor.TotalRecolhimento() : 0)
                        << ';' << motor.CodigoErro() << ';' << (ok ? "OK" : "FALHA") << "\n";
            }
        }
    } catch (const std::exception& e) {
        bd.Rollback();
        Erro() << "Erro no cálculo:\n" << e.what() << "\n";
        return 1;
    }
    bd.Rollback();
    return 0;
}

int ImportarFolhaCli(TIbxUtils&, const QStringList& args) {
    if (args.size() != 1) {
        Erro() << "uso: tolv-cli importar-folha ARQUIVO\n";
        return 2;
    }
    const QStringList passos = PassosImportacaoFolha();
    TProgressoSimples progresso;
    int ultimoPercentual = -1;
    progresso.FAoPasso = [&](int passo, bool concluido) {
        Saida() << (concluido ? "concluído: " : "etapa: ") << passos.value(passo - 1) << "\n";
        Saida().flush();
    };
    progresso.FAoAvancar = [&](int posicao, int maximo) {
        const int p = maximo > 0 ? posicao * 100 / maximo : 0;
        if (p / 10 != ultimoPercentual / 10) {
            ultimoPercentual = p;
            Saida() << "  " << p << "%\n";
            Saida().flush();
        }
    };
    Saida() << QString::fromUtf8(TITULO_IMPORTACAO_FOLHA) << ": " << args.first() << "\n";
    TTarefaFolha tarefa(args.first());
    const TResultadoTarefa r = ExecutarTarefa(tarefa, progresso);
    try {
        Utilitarios()->AjustarAposImportacao();
    } catch (const std::exception& e) {
        Erro() << "Falha ao ajustar os vínculos importados: " << e.what() << "\n";
    }
    TUtilitarios* u = Utilitarios();
    auto texto = [&](const QString& codigo) {
        TTipoMensagem tipo = mtInformacao;
        try {
            return u->ResolverMensagem(codigo, tipo);
        } catch (const std::exception&) {
            return codigo;
        }
    };
    if (r.Sucesso) {
        int vinculos = 0;
        for (const TRegRegistro& k : tarefa.ChavesLinhas())
            if (k.TipoRegistro == QLatin1String("40")) ++vinculos;
        Saida() << texto("990074") << "\n" << vinculos << " trabalhador(es) importado(s).\n";
        return 0;
    }
    if (r.CodigoMensagem == QLatin1String("0396")) {
        Erro() << texto("990396") << "\n";
        return 1;
    }
    TInconsistencia inc;
    int n = 0;
    if (inc.ListarInconsistencias(INCONSISTENCIA_FOLHA_PAGAMENTO)) {
        Saida() << "Inconsistências (linha;registro;código;conteúdo;mensagem):\n";
        for (inc.Primeiro(); !inc.Fim(); inc.Proximo()) {
            ++n;
            Saida() << inc.Linha() << ";" << inc.Registro() << ";"
                    << QStringLiteral("%1").arg(inc.Mensagem(), 4, 10, QLatin1Char('0')) << ";"
                    << inc.ConteudoCampo().trimmed() << ";" << inc.DescricaoMensagem().trimmed() << "\n";
        }
    }
    if (!r.Erro.isEmpty()) Erro() << r.Erro << "\n";
    Erro() << "Arquivo recusado: " << n << " inconsistência(s); nada foi gravado.\n";
    return 1;
}

QString TextoMensagem(const QString& codigo) {
    TTipoMensagem tipo = mtInformacao;
    try {
        return Utilitarios()->ResolverMensagem(codigo, tipo);
    } catch (const std::exception&) {
        return codigo;
    }
}

int BackupCli(TIbxUtils&, const QStringList& args) {
    if (args.size() > 1 || (args.size() == 1 && args.first().startsWith("--"))) {
        Erro() << "uso: tolv-cli backup [ARQUIVO]\n";
        return 2;
    }
    QString arquivo;
    if (args.isEmpty()) {
        const QString pasta = CaminhoAplicacao(PASTA_BACKUP);
        if (!QDir().mkpath(pasta)) {
            Erro() << TextoMensagem("990137") << "\n";
            return 1;
        }
        arquivo = QDir(pasta).filePath(TBackup::NomeArquivoProposto(Utilitarios()->DataServidor(true)));
    } else {
        arquivo = QFileInfo(args.first()).absoluteFilePath();
    }
    const TResultadoBackup r = ExecutarBackup(arquivo, [](const QString& aviso) {
        Saida() << aviso << "\n";
        Saida().flush();
    });
    if (!r.sucesso) {
        Erro() << TextoMensagem("99" + r.codigo) << "\n";
        if (!r.detalhe.isEmpty()) Erro() << r.detalhe << "\n";
        return 1;
    }
    Saida() << TextoMensagem("99" + r.codigo) << "\n" << arquivo << "\n";
    return 0;
}

int RestaurarCli(TIbxUtils&, const QStringList& args) {
    const char* const uso = "uso: tolv-cli restaurar ARQUIVO [--validar-vinculos | --sem-validar]\n";
    QString arquivo;
    int escolha = -1; // -1 none, 1 validate again, 0 do not
    for (const QString& a : args) {
        if (a == "--validar-vinculos" || a == "--sem-validar") {
            if (escolha != -1) {
                Erro() << uso;
                return 2;
            }
            escolha = a == "--validar-vinculos" ? 1 : 0;
        } else if (a.startsWith("--") || !arquivo.isEmpty()) {
            Erro() << "Argumento inválido: " << a << "\n" << uso;
            return 2;
        } else {
            arquivo = a;
        }
    }
    if (arquivo.isEmpty()) {
        Erro() << uso;
        return 2;
    }
    Saida() << "Aguarde validação do Backup!\n";
    Saida().flush();
    TRestauracao restauracao;
    TResultadoBackup r = restauracao.PrepararRestauracao(arquivo);
    if (!r.sucesso) {
        Erro() << TextoMensagem("99" + r.codigo) << "\n";
        if (!r.detalhe.isEmpty()) Erro() << r.detalhe << "\n";
        return 1;
    }
    if (!restauracao.MesmaVersao() && escolha == -1) {
        restauracao.Abandonar();
        Erro() << TextoMensagem("990477") << "\n"
               << "O backup é da versão " << restauracao.Backup().VersaoBackup().trimmed()
               << ": indique --validar-vinculos ou --sem-validar. Nada foi alterado.\n";
        return 1;
    }
    Saida() << "Aguarde restauração do Backup!\n";
    Saida().flush();
    restauracao.Backup().FAoTabela = [](const QString& tabela, int linhas) {
        if (linhas == 0) Saida() << "tabela: " << tabela << "\n";
        else Saida() << "  " << tabela << ": " << linhas << " linhas\n";
        Saida().flush();
    };
    r = restauracao.ConcluirRestauracao(escolha == 1);
    if (!r.sucesso) {
        Erro() << TextoMensagem("99" + r.codigo) << "\n";
        if (!r.detalhe.isEmpty()) Erro() << r.detalhe << "\n";
        return 1;
    }
    if (r.codigo == QLatin1String("0478")) {
        TInconsistencia inc;
        if (inc.ListarInconsistencias(INCONSISTENCIA_FECHAMENTO)) {
            Saida() << "Inconsistências (PIS;código;mensagem):\n";
            for (inc.Primeiro(); !inc.Fim(); inc.Proximo())
                Saida() << inc.Pis() << ";" << QStringLiteral("%1").arg(inc.Mensagem(), 4, 10, QLatin1Char('0'))
                        << ";" << inc.DescricaoMensagem().trimmed() << "\n";
        }
        Saida() << "Backup restaurado; há vínculos com inconsistências.\n";
        return 0;
    }
    Saida() << TextoMensagem("990255") << "\n";
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    ConfigurarRaizFirebird(QCoreApplication::applicationDirPath());
    QStringList args = app.arguments().mid(1);
    QString pasta = QCoreApplication::applicationDirPath();
    if (args.size() >= 2 && args.first() == "--pasta") {
        pasta = args.at(1);
        args = args.mid(2);
    }
    if (args.isEmpty() || args.first() == "--help" || args.first() == "-h" || args.first() == "ajuda") {
        Saida() << QString::fromUtf8(AJUDA);
        return args.isEmpty() ? 2 : 0;
    }
    DefinirPastaAplicacao(pasta);
    const QString comando = args.takeFirst();
    const std::map<QString, std::function<int(TIbxUtils&, const QStringList&)>> comandos = {
        {"consultar", Consultar},
        {"importar-folha", ImportarFolhaCli},
        {"calcular", Calcular},
        {"backup", BackupCli},
        {"restaurar", RestaurarCli},
    };
    auto it = comandos.find(comando);
    if (it == comandos.end()) {
        Erro() << "Comando desconhecido: " << comando << "\n\n" << QString::fromUtf8(AJUDA);
        return 2;
    }
    TIbxUtils bd;
    if (!Abrir(bd)) return 1;
    int r = it->second(bd, args);
    Saida().flush();
    DefinirDBUtils(nullptr);
    bd.Desconectar();
    return r;
}
