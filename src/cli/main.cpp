// tolv-cli: the program's jobs without a window, for automation.
#include "app/unTConfiguracao.h"
#include "calc/unDatasProcesso.h"
#include "files/in/unTArqFolha.h"
#include "registry/unTInconsistencia.h"
#include "calc/unTCalculo.h"
#include "store/unTAmbiente.h"
#include "store/unTDBUtils.h"
#include "store/unTSinais.h"
#include "store/unTUtilitarios.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QTextStream>

#include <cerrno>
#include <functional>
#include <map>
#include <optional>
#include <poll.h>
#include <thread>
#include <unistd.h>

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
    "                           (datas dd/mm/aaaa, valores com '.', nulo = vazio); aceita\n"
    "                           somente consultas (SELECT ou WITH ... SELECT), que rodam\n"
    "                           numa transação só de leitura, sempre desfeita; qualquer\n"
    "                           outro comando é recusado (código 2) sem ser executado\n"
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
    "  --help                   mostra esta ajuda\n"
    "\n"
    "Códigos de saída: 0 sucesso; 1 falha; 2 uso incorreto; 130 e 143 interrompido por\n"
    "SIGINT ou SIGTERM (o trabalho em andamento é desfeito; nada é gravado).\n";

// Ends a unit of work left open. Runs where an error or a signal is already
// being handled, so it never raises.
void DesfazerSemFalha(TDBUtils& bd) noexcept {
    try {
        if (bd.EmTransacao()) bd.Rollback();
    } catch (...) {
    }
}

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

// A user's query: nothing it does can change the database.
int Consultar(TIbxUtils& bd, const QStringList& args) {
    if (args.size() != 1) {
        Erro() << "uso: tolv-cli consultar \"SELECT ...\"\n";
        return 2;
    }
    TDataSetPtr ds;
    try {
        ds = bd.ConsultarSomenteLeitura(args.first());
    } catch (const EComandoRecusado& e) {
        Erro() << "Comando recusado: " << e.Mensagem() << " Nada foi executado.\n";
        return 2;
    } catch (const std::exception& e) {
        if (SinalRecebido()) return 1;
        Erro() << "Erro na consulta:\n" << e.what() << "\n";
        return 1;
    }
    if (SinalRecebido()) return 1;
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
            if (SinalRecebido()) break;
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
        DesfazerSemFalha(bd);
        if (!SinalRecebido()) Erro() << "Erro no cálculo:\n" << e.what() << "\n";
        return 1;
    }
    bd.Rollback();
    return 0;
}

// The terminal's progress: a SIGINT or SIGTERM cancels the job like the
// window's cancel button.
class TProgressoTerminal : public TProgressoSimples {
public:
    bool Cancelado() const override { return TProgressoSimples::Cancelado() || SinalRecebido() != 0; }
};

int ImportarFolhaCli(TIbxUtils& bd, const QStringList& args) {
    if (args.size() != 1) {
        Erro() << "uso: tolv-cli importar-folha ARQUIVO\n";
        return 2;
    }
    const QStringList passos = PassosImportacaoFolha();
    TProgressoTerminal progresso;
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
    // Interrupted: the job rolled its work back; the caller reports the signal.
    if (SinalRecebido()) {
        DesfazerSemFalha(bd);
        return 1;
    }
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
    try {
        if (inc.ListarInconsistencias(INCONSISTENCIA_FOLHA_PAGAMENTO)) {
            Saida() << "Inconsistências (linha;registro;código;conteúdo;mensagem):\n";
            for (inc.Primeiro(); !inc.Fim(); inc.Proximo()) {
                ++n;
                const QString codigo = QStringLiteral("%1").arg(inc.Mensagem(), 4, 10, QLatin1Char('0'));
                const QString conteudo = inc.ConteudoCampo().trimmed();
                Saida() << inc.Linha() << ";" << inc.Registro() << ";" << codigo << ";" << conteudo << ";"
                        << u->PreencherParametro(codigo, inc.DescricaoMensagem().trimmed(), conteudo) << "\n";
            }
        }
    } catch (const std::exception& e) {
        Erro() << "Não foi possível listar as inconsistências: " << e.what() << "\n";
    }
    // A failure of the database is told as such, with the engine's own text; it
    // is never a file refused for its content.
    const QString motor = !r.ErroBanco.isEmpty() ? r.ErroBanco : r.Erro;
    if (!motor.isEmpty()) Erro() << "Erro do banco de dados: " << motor << "\n";
    if (!r.ErroBanco.isEmpty() || (n == 0 && !r.Erro.isEmpty()))
        Erro() << "Importação interrompida por falha do banco de dados; nada foi gravado.\n";
    else if (n == 0)
        Erro() << "Importação não concluída; nada foi gravado.\n";
    else
        Erro() << "Arquivo recusado: " << n << " inconsistência(s); nada foi gravado.\n";
    return 1;
}

// While a command runs, a signal also cuts short the statement under way (a
// long query, a lock wait): the command then sees it and stops.
class TVigiaSinal {
public:
    explicit TVigiaSinal(TIbxUtils& bd) {
        if (::pipe(FParar) != 0) return;
        FThread = std::thread([this, &bd] {
            pollfd fds[2] = {{DescritorSinal(), POLLIN, 0}, {FParar[0], POLLIN, 0}};
            while (::poll(fds, 2, -1) >= 0 || errno == EINTR) {
                if (fds[1].revents) return;
                if (fds[0].revents) {
                    bd.CancelarOperacao();
                    return;
                }
            }
        });
    }
    ~TVigiaSinal() {
        if (!FThread.joinable()) return;
        const char c = 1;
        [[maybe_unused]] const ssize_t r = ::write(FParar[1], &c, 1);
        FThread.join();
        ::close(FParar[0]);
        ::close(FParar[1]);
    }

private:
    int FParar[2] = {-1, -1};
    std::thread FThread;
};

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
    };
    auto it = comandos.find(comando);
    if (it == comandos.end()) {
        Erro() << "Comando desconhecido: " << comando << "\n\n" << QString::fromUtf8(AJUDA);
        return 2;
    }
    // SIGINT and SIGTERM are noted from here on; the engine's own handlers, set
    // when the database is opened, are replaced again right after it.
    InstalarTratamentoSinais();
    TIbxUtils bd;
    if (!Abrir(bd)) return 1;
    InstalarTratamentoSinais();
    int r = 1;
    try {
        TVigiaSinal vigia(bd);
        if (!SinalRecebido()) r = it->second(bd, args);
    } catch (const std::exception& e) {
        DesfazerSemFalha(bd);
        if (!SinalRecebido()) Erro() << "Erro: " << e.what() << "\n";
        r = 1;
    } catch (...) {
        DesfazerSemFalha(bd);
        if (!SinalRecebido()) Erro() << "Erro desconhecido.\n";
        r = 1;
    }
    Saida().flush();
    if (const int sinal = SinalRecebido()) {
        DesfazerSemFalha(bd);
        Erro() << "Interrompido por " << NomeSinal(sinal) << ": o trabalho em andamento foi desfeito; nada foi gravado.\n";
        r = CodigoSaidaSinal(sinal);
    }
    DefinirDBUtils(nullptr);
    try {
        bd.Desconectar();
    } catch (...) {
    }
    return r;
}
