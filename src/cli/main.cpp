// tolv-cli: the program's jobs without a window, for automation.
#include "app/unTConfiguracao.h"
#include "app/unTIdioma.h"
#include "calc/unDatasProcesso.h"
#include "files/in/unTArqChaveIdentificacao.h"
#include "files/in/unTArqFolha.h"
#include "files/in/unTArqReenvioRejeitado.h"
#include "calc/unTArqCargaSaldo.h"
#include "files/out/unTSolicitacaoSaldo.h"
#include "files/in/unTImportacaoIndice.h"
#include "files/in/unTInstituicaoConsignataria.h"
#include "files/out/unTArqRescisorio.h"
#include "files/out/unTEnvelopadorTVL.h"
#include "guides/unTCatalogoRelatorios.h"
#include "guides/unTConsultaGuias.h"
#include "guides/unTPintorRelatorio.h"
#include "registry/unTAlteracaoCadastral.h"
#include "registry/unTComplementoSaldo.h"
#include "registry/unTInconsistencia.h"
#include "registry/unTTrabalhador.h"
#include "registry/unTVinculo.h"
#include "calc/unTCalculo.h"
#include "calc/unTMovimento.h"
#include "guides/unTArqRetornoGuia.h"
#include "files/out/unTReciboProtocolo.h"
#include "files/out/unTSalvarArquivo.h"
#include "calc/unTSimulacao.h"
#include "maintenance/unTBackup.h"
#include "store/unTCentavos.h"
#include "store/unTAmbiente.h"
#include "store/unTArquivoEntrada.h"
#include "store/unTDBUtils.h"
#include "store/unTSinais.h"
#include "store/unTTransacaoPropria.h"
#include "store/unTUtilitarios.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTextStream>

#include <cerrno>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace {

// One stream on standard output, made on first use and shared by every command; progress callbacks
// flush it after each line and main flushes it before exiting.
QTextStream& Saida() {
    static QTextStream s(stdout);
    return s;
}
// One stream on standard error, made on first use and shared by every command.
QTextStream& Erro() {
    static QTextStream s(stderr);
    return s;
}

// The placeholder %RELATORIOS% is replaced in main with the text of UsoRelatorios(), both for
// --help and for an unknown command.
const char* const AJUDA =
    "uso: tolv-cli [--pasta PASTA] COMANDO [ARGUMENTOS]\n"
    "\n"
    "Executa as tarefas do TOLV Eletrônica sem janela, sobre o banco BD/TOLV.FDB\n"
    "da pasta do programa (ou da PASTA indicada, que deve ter MIRZ.ini e BD/), ou\n"
    "sobre o banco do servidor Firebird indicado no MIRZ.ini (SERVIDOR_BD,\n"
    "USUARIO_BD e SENHA_BD); as pastas de arquivos ficam sempre na PASTA.\n"
    "Instalado pelo pacote, a pasta do programa é a do usuário:\n"
    "$XDG_DATA_HOME/tolv (~/.local/share/tolv), com o MIRZ.ini em\n"
    "$XDG_CONFIG_HOME/tolv (~/.config/tolv), criadas na primeira execução.\n"
    "\n"
    "Comandos:\n"
    "  consultar \"SELECT ...\"   executa uma consulta e imprime as linhas: uma linha\n"
    "                           de cabeçalho e uma por registro, campos separados por ';'\n"
    "                           (datas dd/mm/aaaa, valores com '.', nulo = vazio); aceita\n"
    "                           somente consultas (SELECT ou WITH ... SELECT), que rodam\n"
    "                           numa transação só de leitura, sempre desfeita; qualquer\n"
    "                           outro comando é recusado (código 2) sem ser executado,\n"
    "                           assim como GEN_ID, NEXT VALUE FOR, RDB$SET_CONTEXT e os\n"
    "                           geradores, procedimentos e funções do banco, que mudam\n"
    "                           o banco fora da transação\n"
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
    "                           sai com 1 quando nada foi importado (a solicitação de\n"
    "                           saldo dos trabalhadores importados é feita depois com\n"
    "                           solicitar-saldo)\n"
    "  carregar-ocorrencias ARQUIVO\n"
    "                           carrega o arquivo de ocorrência chave identificação;\n"
    "                           a carga repetida do mesmo arquivo substitui a anterior.\n"
    "                           Imprime identificacao;empresas;trabalhadores, ou as\n"
    "                           inconsistências (linha;registro;código;conteúdo;mensagem)\n"
    "                           e sai com 1 sem gravar nada\n"
    "  carregar-reenvios ARQUIVO\n"
    "                           carrega o arquivo de reenvio rejeitado: registra uma\n"
    "                           inconsistência por guia recusada e anota a resposta no\n"
    "                           registro de arquivos. Imprime identificador;guias;\n"
    "                           recusadas;registrado (S/N) e as recusas; arquivo\n"
    "                           inválido: as inconsistências e sai com 1\n"
    "  carregar-saldos ARQUIVO [--confirmar-pendentes]\n"
    "                           carrega o arquivo de saldo rescisório da NOVRA nas contas\n"
    "                           dos trabalhadores e atualiza o saldo rescisório dos\n"
    "                           vínculos: as contas que passam são gravadas, as que falham\n"
    "                           ficam de fora e são listadas como inconsistências; as\n"
    "                           contas de vínculos em movimento aguardam confirmação\n"
    "                           (listadas; com --confirmar-pendentes são gravadas e os\n"
    "                           vínculos saem do movimento). Imprime\n"
    "                           CONTAS;PENDENTES;OCORRENCIAS;RECUSADAS;CONFIRMADAS (contas\n"
    "                           gravadas, inclusive as confirmadas; ainda aguardando;\n"
    "                           inconsistências; contas recusadas; contas confirmadas).\n"
    "                           Arquivo com cabeçalho, estrutura, sequência ou totais\n"
    "                           inválidos: as inconsistências e sai com 1 (nada gravado)\n"
    "  solicitar-saldo [--empresa TIPO:INSCRICAO ...] [--trabalhador TIPO:INSCRICAO:PIS ...]\n"
    "                [--destino PASTA]\n"
    "                           gera a solicitação de saldo rescisório, registra-a e grava\n"
    "                           o envelope SolicitacaoIS.QYX na PASTA (padrão:\n"
    "                           Arquivos/Solicitacao de Saldo); sem opções, de todos os\n"
    "                           trabalhadores cadastrados; com --empresa, de todos os\n"
    "                           trabalhadores das empresas indicadas; com --trabalhador,\n"
    "                           só dos trabalhadores indicados daquela empresa. Imprime\n"
    "                           IDENTIFICADOR;TRABALHADORES;ENVELOPE\n"
    "  solicitar-reenvio --guia TIPO:INSCRICAO:dd/mm/aaaa:LINHA_DIGITAVEL ... [--destino PASTA]\n"
    "                           gera a solicitação de reenvio das guias processadas\n"
    "                           indicadas (TIPO 1 CNPJ, 2 CEI; linha digitável de 48\n"
    "                           dígitos), registra-a e grava o envelope GuiaTOLV.QYX na\n"
    "                           PASTA (padrão: Arquivos/Solicitacao de Reenvio); imprime\n"
    "                           IDENTIFICADOR;GUIAS;ENVELOPE\n"
    "  movimento SUBCOMANDO     abertura, participação, simulação e fechamento do\n"
    "                           movimento (veja tolv-cli movimento --help)\n"
    "  fechar --destino PASTA --declaro-anotacao-ctps\n"
    "                           fecha o movimento aberto: calcula e grava os vínculos\n"
    "                           marcados, gera o arquivo rescisório, as guias e o registro\n"
    "                           e grava o envelope GuiaTOLV.QYX na PASTA; sem a declaração\n"
    "                           de anotação na CTPS o fechamento é recusado. Imprime\n"
    "                           identificador;empresas;vínculos;envelope, ou as\n"
    "                           inconsistências e sai com 1\n"
    "  carregar-guias ARQUIVO   carrega o arquivo de guias processadas devolvido pelo\n"
    "                           operador: confere o arquivo inteiro, completa as guias\n"
    "                           com banco, agência e datas e passa os vínculos fechados\n"
    "                           a guia processada; imprime\n"
    "                           identificador;empresas;vínculos;processados, ou as\n"
    "                           inconsistências e sai com 1 (nada gravado); um arquivo\n"
    "                           de reenvio rejeitado (primeira linha em branco da coluna\n"
    "                           91 em diante) é lido como em carregar-reenvios\n"
    "  salvar-arquivo IDENTIFICADOR DESTINO\n"
    "                           sela de novo o arquivo rescisório registrado (suas\n"
    "                           linhas gravadas e a cópia das guias) no envelope DESTINO\n"
    "                           (arquivo .QYX, ou pasta que recebe GuiaTOLV.QYX) e\n"
    "                           grava o novo caminho na entrada; imprime o caminho\n"
    "  protocolo RECIBO.xml     registra o recibo do canal seguro de um arquivo enviado:\n"
    "                           confere a assinatura PKCS #7 do rodapé e grava o\n"
    "                           protocolo e a data na entrada do arquivo; imprime\n"
    "                           identificador;protocolo;data, ou a mensagem e sai com 1\n"
    "                           (nada alterado)\n"
    "  relatorio NOME [ARGUMENTOS] --pdf ARQUIVO\n"
    "                           grava o relatório NOME em PDF e imprime o arquivo e o\n"
    "                           número de páginas (ARQUIVO;PAGINAS); sai com 1 e a\n"
    "                           mensagem do relatório quando não há dados. Relatórios:\n"
    "%RELATORIOS%"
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
    "  importar-indices ARQUIVO substitui as tabelas de índices e dias úteis pelas do\n"
    "                           arquivo de índices (IndicesTOLV.zip), em uma transação\n"
    "                           (em qualquer falha nada é alterado); encerra o movimento\n"
    "                           aberto e recalcula os complementos de saldo; imprime a\n"
    "                           nova janela de pagamento\n"
    "  gerar-arquivo-indices AAAA-MM DESTINO\n"
    "                           grava em DESTINO (arquivo, ou pasta que recebe\n"
    "                           IndicesTOLV.zip) o arquivo de índices da edição de\n"
    "                           demonstração do mês, para experimentar a importação;\n"
    "                           a base não é alterada; imprime o caminho gravado\n"
    "  baixar-instituicoes [--tempo-limite SEGUNDOS]\n"
    "                           baixa a lista de instituições consignatárias do servidor\n"
    "                           indicado em confServer.txt (linha 1 o endereço, linha 2\n"
    "                           o caminho) e a incorpora à tabela, em uma transação;\n"
    "                           imprime novas;atualizadas (padrão: 30 segundos sem\n"
    "                           resposta encerram o download)\n"
    "  guias listar [--tipo processadas|informativas|todas] [--arquivo IDENTIFICADOR]\n"
    "               [--sem-filtro-protocolo]\n"
    "                           lista as guias da empresa gravadas: codigo_barras;status\n"
    "                           (S paga, N validada);inscricao;razao_social;vencimento;\n"
    "                           valor; as informativas e todas, por padrão, só as de\n"
    "                           arquivos com protocolo (e, em todas, as processadas)\n"
    "  guias listar --trabalhadores CODIGO\n"
    "                           lista as guias individuais da guia da empresa:\n"
    "                           pis;nome;admissao;categoria;valor;chave\n"
    "  guias imprimir CODIGO... --pdf ARQUIVO\n"
    "  guias imprimir --trabalhadores CODIGO [--pis PIS ...] --pdf ARQUIVO\n"
    "                           grava em PDF as guias da empresa ou os demonstrativos dos\n"
    "                           trabalhadores (os mesmos relatórios de tolv-cli relatorio)\n"
    "  guias excluir CODIGO...  exclui as guias da empresa (e as individuais) em uma\n"
    "                           transação; vínculos com guia processada que ficam sem guia\n"
    "                           paga voltam ao estado 2; imprime guias;vinculos\n"
    "  complemento listar --vinculo CHAVE\n"
    "  complemento incluir --vinculo CHAVE --tipo 1|2|3 --competencia mm/aaaa --remuneracao VALOR\n"
    "  complemento excluir --vinculo CHAVE --tipo 1|2|3 --competencia mm/aaaa\n"
    "                           complementos de saldo do vínculo (CHAVE =\n"
    "                           TIPO:INSCRICAO:PIS:CATEGORIA:dd/mm/aaaa); tipo 1 não\n"
    "                           recolhidos, 2 recolhidos e não processados, 3 recolhidos\n"
    "                           e não individualizados. listar imprime\n"
    "                           tipo;competencia;remuneracao;deposito e TOTAL;valor (o\n"
    "                           total do vínculo); incluir confere a competência como a\n"
    "                           tela, calcula o depósito e grava-o com o novo total em\n"
    "                           uma transação; excluir retira a competência e atualiza o\n"
    "                           total em uma transação; ambos imprimem a competência e o\n"
    "                           total (valores com '.'); recusa: a mensagem e código 1\n"
    "  alteracao-cadastral listar\n"
    "  alteracao-cadastral adotar|confirmar --vinculo CHAVE --conta NUMERO\n"
    "                           alterações cadastrais de nome pendentes (listar:\n"
    "                           tipo;inscricao;pis;categoria;admissao;nome_cadastro;\n"
    "                           nome_operador;conta); adotar grava no cadastro o nome que\n"
    "                           o operador tem na conta (se a regra do nome o aceitar) e\n"
    "                           retira as alterações do vínculo; confirmar confirma a\n"
    "                           alteração da conta (enviada com o arquivo rescisório) e\n"
    "                           descarta as outras pendentes do vínculo; cada resposta em\n"
    "                           uma transação; recusa: a mensagem e código 1\n"
    "  --help                   mostra esta ajuda\n"
    "\n"
    "Códigos de saída: 0 sucesso; 1 falha; 2 uso incorreto; 130 e 143 interrompido por\n"
    "SIGINT ou SIGTERM (o trabalho em andamento é desfeito; nada é gravado).\n";

// Ends a unit of work left open. Runs where an error or a signal is already
// being handled, so it never raises.
void DesfazerSemFalha(TDBUtils& bd) noexcept { TTransacaoPropria::DesfazerAberta(bd); }

// Turns one field into a cell of the ';'-separated output: null gives an empty cell, and the type
// chooses the format.
QString Celula(const TCampo& c) {
    const QVariant v = c.Valor();
    if (v.isNull()) return QString();
    QString s;
    switch (v.typeId()) {
    case QMetaType::QDate: s = v.toDate().toString("dd/MM/yyyy"); break;
    case QMetaType::QDateTime: s = v.toDateTime().toString("dd/MM/yyyy hh:mm:ss"); break;
    case QMetaType::QTime: s = v.toTime().toString("hh:mm:ss"); break;
    // Fifteen significant digits in 'g' form: 1234.5 prints as "1234.5" and 1e20 as "1e+20".
    case QMetaType::Double: s = QString::number(v.toDouble(), 'g', 15); break;
    case QMetaType::QByteArray: s = QString::fromLatin1(v.toByteArray().toHex()); break;
    default: s = v.toString();
    }
    // A cell holding the separator, a quote or a line break is quoted with its quotes doubled, so
    // a"b;c becomes "a""b;c".
    if (s.contains(';') || s.contains('"') || s.contains('\n') || s.contains('\r'))
        s = '"' + s.replace("\"", "\"\"") + '"';
    return s;
}

// Opens the database of the program folder as the window does; false (with the
// reason on standard error) when it cannot.
bool Abrir(TIbxUtils& bd) {
    // The checks run in order: the configuration file must exist and be readable, and its
    // connection settings must configure the session before any connection is tried.
    QStringList linhas;
    const QString ini = CaminhoConfiguracao();
    if (!QFileInfo::exists(ini)) {
        Erro() << "Arquivo MIRZ.ini não existente: " << ini << "\n";
        return false;
    }
    if (!CarregarLinhasConfiguracao(ini, linhas)) {
        Erro() << "Não foi possível ler o arquivo MIRZ.ini: " << ini << "\n";
        return false;
    }
    QString erroConexao;
    if (!ConfigurarSessaoBanco(bd, InterpretarConexaoBanco(linhas), &erroConexao)) {
        Erro() << erroConexao << "\n";
        return false;
    }
    try {
        // The connection is registered as the global database before the configuration and the
        // dates are loaded; any exception in these steps is reported with the database path and
        // opening fails.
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
    // Exactly one argument, the whole query text.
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
        // When a signal cut the query short, no error is printed; main reports the interruption.
        if (SinalRecebido()) return 1;
        Erro() << "Erro na consulta:\n" << e.what() << "\n";
        return 1;
    }
    // A query that ended because of a signal prints no rows.
    if (SinalRecebido()) return 1;
    Saida() << ds->Colunas().join(';') << "\n";
    // One header line with the column names, then one line per record, each cell formatted by
    // Celula.
    for (ds->First(); !ds->Eof(); ds->Next()) {
        QStringList celulas;
        for (int i = 0; i < ds->FieldCount(); ++i) celulas << Celula(ds->Fields(i));
        Saida() << celulas.join(';') << "\n";
    }
    return 0;
}

QString Valor2(double v) {
    // The comparison is also true for -0.0, which is replaced by positive zero so the output reads
    // "0.00" and never "-0.00".
    if (v == 0.0) v = 0.0;
    return QString::number(v, 'f', 2);
}

// An empty date (zero or below) prints as an empty field.
QString DataTexto(TDateTime d) { return d > 0 ? DataParaQDate(d).toString("dd/MM/yyyy") : QString(); }

int Calcular(TIbxUtils& bd, const QStringList& args) {
    const char* const uso =
        "uso: tolv-cli calcular [--data dd/mm/aaaa] [--todos | --vinculo TIPO:INSCRICAO:PIS:CATEGORIA:dd/mm/aaaa ...]\n";
    std::optional<TDateTime> data;
    bool todos = false;
    QStringList chaves;
    // --data and --vinculo take the next argument as their value; either one as the last argument
    // falls into the invalid-argument branch.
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
    // --data may come with either form, but the two choices of bonds cannot be mixed.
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
            // A key needs five parts; p.value returns empty text for a missing part, so its
            // conversion fails and the key is refused.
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
            // Each key condition is parenthesised so that joining with OR keeps every key's
            // conditions together.
            partes << "(" + chave.CondicaoChave("VINC") + ")";
        }
        condicao = partes.join(" OR ");
    }
    // Without --data the payment date of the open movement is used, so one of the two must exist.
    if (!data && DataPagamento <= 0) {
        Erro() << "Não há movimento aberto: informe a data de pagamento com --data dd/mm/aaaa\n";
        return 1;
    }
    Saida() << "TIPO;INSCRICAO;PIS;CATEGORIA;ADMISSAO;LINHA;VENCIMENTO;DEPOSITO;JAM;MULTA;CONTRIBUICAO;"
               "MULTA_CONTRIBUICAO;JAM_SALDO;BASE_MULTA;TOTAL;ERRO;RESULTADO\n";
    // Nothing is kept: the lookups may record inconsistencies; they are undone.
    bd.IniciarTransacao();
    // The transaction opened above is always undone: rolled back at the end of a normal run, or
    // through DesfazerSemFalha when anything throws.
    try {
        const std::vector<TDadosCalculo> vinculos = TCalculo::ListarDados(condicao);
        TCalculo motor;
        motor.DefinirDataPagamento(data ? data : std::optional<TDateTime>(DataPagamento));
        for (const TDadosCalculo& v : vinculos) {
            // A signal stops the loop between bonds; rows already printed stay, and after the
            // rollback main reports the interruption.
            if (SinalRecebido()) break;
            const bool ok = motor.CalcularVinculo(v);
            // PIS is padded to 11 digits: 12345678 prints as 00012345678.
            const QString chave = QString("%1;%2;%3;%4;%5")
                                      .arg(v.tipoInscricao)
                                      .arg(v.inscricao)
                                      .arg(v.pis, 11, 10, QChar('0'))
                                      .arg(v.categoria)
                                      .arg(DataTexto(v.admissao));
            // One output row per calculation line, with the bond-wide values repeated on each; a
            // bond whose calculation produced no lines prints nothing, and a failed bond shows
            // total 0 with its error code.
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
    // TProgressoSimples is polled for cancellation, so a noted signal stops the task at its next
    // check.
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
    // Step numbers start at 1; passos.value gives empty text for a number out of range instead of
    // failing.
    progresso.FAoPasso = [&](int passo, bool concluido) {
        Saida() << (concluido ? "concluído: " : "etapa: ") << passos.value(passo - 1) << "\n";
        Saida().flush();
    };
    // A percentage prints only when its tens digit changes. ultimoPercentual starts at -1, and -1
    // / 10 is 0 in C++, so a run at 5%, 12%, 19% and 23% prints 12% and 23% only.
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
    // A job that succeeded was committed and is reported as such.
    if (!r.Sucesso && SinalRecebido()) {
        DesfazerSemFalha(bd);
        return 1;
    }
    TUtilitarios* u = Utilitarios();
    // A code whose message cannot be resolved prints as the code itself.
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
        // Only the line keys of record type "40" are counted as imported workers.
        for (const TRegRegistro& k : tarefa.ChavesLinhas())
            if (k.TipoRegistro == QLatin1String("40")) ++vinculos;
        Saida() << texto("990074") << "\n" << vinculos << " trabalhador(es) importado(s).\n";
        return 0;
    }
    // This one result code is answered with its catalogue text alone and no inconsistency list.
    if (r.CodigoMensagem == QLatin1String("0396")) {
        Erro() << texto("990396") << "\n";
        return 1;
    }
    if (!r.ErroArquivo.isEmpty()) Erro() << r.ErroArquivo << "\n";
    TInconsistencia inc;
    int n = 0;
    try {
        if (inc.ListarInconsistencias(INCONSISTENCIA_FOLHA_PAGAMENTO)) {
            Saida() << "Inconsistências (linha;registro;código;conteúdo;mensagem):\n";
            for (inc.Primeiro(); !inc.Fim(); inc.Proximo()) {
                ++n;
                // The message number is padded to four digits: 7 prints as "0007".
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
    // Three endings: a database error, or no inconsistency but an engine error, is reported as a
    // database failure; no inconsistency and no error as an import not concluded; otherwise as a
    // refusal with its count.
    if (!r.ErroBanco.isEmpty() || (n == 0 && !r.Erro.isEmpty()))
        Erro() << "Importação interrompida por falha do banco de dados; nada foi gravado.\n";
    else if (n == 0)
        Erro() << "Importação não concluída; nada foi gravado.\n";
    else
        Erro() << "Arquivo recusado: " << n << " inconsistência(s); nada foi gravado.\n";
    return 1;
}

// ------------------------------------------------- occurrences and resends

// Lists the inconsistencies of a file kind (linha;registro;código;conteúdo;
// mensagem); answers how many.
int ListarInconsistenciasArquivo(int tipo) {
    TUtilitarios* u = Utilitarios();
    TInconsistencia inc;
    int n = 0;
    try {
        if (inc.ListarInconsistencias(tipo)) {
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
    return n;
}

// The steps of a load on the terminal.
void AcompanharCarga(TProgressoTerminal& progresso, const QStringList& passos) {
    // The list is captured by value because callers pass a temporary list and the callback runs
    // after this function returns.
    progresso.FAoPasso = [passos](int passo, bool concluido) {
        Saida() << (concluido ? "concluído: " : "etapa: ") << passos.value(passo - 1) << "\n";
        Saida().flush();
    };
}

// The end of a refused load: the database's own text when it failed.
int RecusarCarga(TIbxUtils& bd, const TResultadoTarefa& r, int tipo) {
    // An interrupted load is undone and ends silently with 1; main prints the interruption.
    if (SinalRecebido()) {
        DesfazerSemFalha(bd);
        return 1;
    }
    if (!r.ErroArquivo.isEmpty()) Erro() << r.ErroArquivo << "\n";
    const int n = ListarInconsistenciasArquivo(tipo);
    TTipoMensagem tipoMensagem = mtErro;
    // The catalogue code is chosen from the task's result code, with a fallback to the code itself
    // when it cannot be resolved.
    const QString codigo = r.CodigoMensagem == QLatin1String("0396") ? "990396" : "990385";
    try {
        Erro() << Utilitarios()->ResolverMensagem(codigo, tipoMensagem) << "\n";
    } catch (const std::exception&) {
        Erro() << codigo << "\n";
    }
    const QString motor = !r.ErroBanco.isEmpty() ? r.ErroBanco : r.Erro;
    if (!motor.isEmpty()) Erro() << "Erro do banco de dados: " << motor << "\n";
    // The closing line depends only on whether inconsistencies were listed.
    if (n > 0) Erro() << "Arquivo recusado: " << n << " inconsistência(s); nada foi gravado.\n";
    else Erro() << "Carga não concluída; nada foi gravado.\n";
    return 1;
}

int CarregarOcorrenciasCli(TIbxUtils& bd, const QStringList& args) {
    if (args.size() != 1) {
        Erro() << "uso: tolv-cli carregar-ocorrencias ARQUIVO\n";
        return 2;
    }
    TProgressoTerminal progresso;
    AcompanharCarga(progresso, PassosCargaChave());
    Saida() << QString::fromUtf8(TITULO_CARGA_CHAVE) << ": " << args.first() << "\n";
    TTarefaChaveIdentificacao tarefa(args.first());
    const TResultadoTarefa r = ExecutarTarefa(tarefa, progresso);
    if (!r.Sucesso) return RecusarCarga(bd, r, INCONSISTENCIA_OCORRENCIA_CHAVE);
    // Every identification number the load wrote goes into the first field, separated by commas.
    Saida() << "identificacao;empresas;trabalhadores\n"
            << tarefa.NumerosGravados().join(',') << ";" << tarefa.QuantidadeEmpresas() << ";"
            << tarefa.QuantidadeTrabalhadores() << "\n";
    return 0;
}

int CarregarReenviosCli(TIbxUtils& bd, const QStringList& args) {
    if (args.size() != 1) {
        Erro() << "uso: tolv-cli carregar-reenvios ARQUIVO\n";
        return 2;
    }
    TProgressoTerminal progresso;
    AcompanharCarga(progresso, PassosCargaReenvio());
    Saida() << QString::fromUtf8(TITULO_CARGA_REENVIO) << ": " << args.first() << "\n";
    TTarefaReenvioRejeitado tarefa(args.first());
    const TResultadoTarefa r = ExecutarTarefa(tarefa, progresso);
    if (!r.Sucesso) return RecusarCarga(bd, r, INCONSISTENCIA_GUIAS_PROCESSADAS);
    Saida() << "identificador;guias;recusadas;registrado\n"
            << tarefa.Identificador() << ";" << tarefa.QuantidadeGuias() << ";" << tarefa.QuantidadeRecusas() << ";"
            << (tarefa.Registrado() ? "S" : "N") << "\n";
    // A successful load can still hold refused guides; they are listed as the load's
    // inconsistencies.
    if (tarefa.QuantidadeRecusas() > 0) ListarInconsistenciasArquivo(INCONSISTENCIA_GUIAS_PROCESSADAS);
    // An unregistered identifier is a warning only; the command still exits with 0.
    if (!tarefa.Registrado())
        Erro() << "O identificador " << tarefa.Identificador()
               << " não está no registro de arquivos enviados; a resposta não foi anotada.\n";
    return 0;
}

// ------------------------------------------------------------------ movimento

const char* const AJUDA_MOVIMENTO =
    "uso: tolv-cli movimento SUBCOMANDO [ARGUMENTOS]\n"
    "\n"
    "  abrir dd/mm/aaaa         abre o movimento (ou muda sua data de pagamento); a data\n"
    "                           deve ser dia útil com índice pró-rata do edital carregado\n"
    "  participar [--todos | --empresa TIPO:INSCRICAO | --vinculo CHAVE]\n"
    "                           marca a participação no movimento (padrão: --todos);\n"
    "                           os vínculos recusados ficam fora e suas inconsistências\n"
    "                           são impressas (tipo;inscrição;PIS;categoria;admissão;\n"
    "                           código;mensagem); sai com 1 quando algum foi recusado\n"
    "  desmarcar [--todos | --empresa TIPO:INSCRICAO | --vinculo CHAVE]\n"
    "                           retira do movimento os vínculos marcados do escopo\n"
    "  simular [--todos | --empresa TIPO:INSCRICAO | --vinculo CHAVE]\n"
    "                           simula o cálculo dos vínculos marcados sem gravar nada:\n"
    "                           linhas EMPRESA;tipo;inscrição;razão social;data prevista\n"
    "                           de pagamento;valor a recolher e VINCULO;tipo;inscrição;\n"
    "                           PIS;categoria;admissão;nome;valor (valores com '.')\n"
    "  conferir                 as verificações do fechamento: cada vínculo marcado é\n"
    "                           verificado de novo e os recusados saem do movimento\n"
    "  retirar [--todos | --empresa TIPO:INSCRICAO | --vinculo CHAVE]\n"
    "                           retira o fechamento dos vínculos fechados do escopo\n"
    "                           (voltam ao estado 0 e o cálculo gravado é apagado)\n"
    "  encerrar                 encerra o movimento aberto (apaga a data de pagamento)\n"
    "\n"
    "CHAVE = TIPO:INSCRICAO:PIS:CATEGORIA:dd/mm/aaaa (data de admissão).\n"
    "Sai com 1 e o texto da mensagem quando uma verificação recusa; 2 em uso incorreto.\n";

// The parameter is passed only when it is not empty; a message that cannot be resolved is answered
// with its code.
QString TextoMensagem(const QString& codigo, const QString& parametro = QString()) {
    TTipoMensagem tipo = mtInformacao;
    try {
        return Utilitarios()->ResolverMensagem(codigo, tipo, QString(),
                                               parametro.isEmpty() ? QStringList() : QStringList{parametro});
    } catch (const std::exception&) {
        return codigo;
    }
}

// A code left by making an envelope: the sealing's own text for its failures,
// the catalogue's for the rest.
QString TextoMensagemSelo(const QString& codigo) {
    // The envelope maker's own text wins; the message catalogue is used only for codes it does not
    // know.
    const QString proprio = TEnvelopadorTVL::TextoFalha(codigo);
    return proprio.isEmpty() ? TextoMensagem(codigo) : proprio;
}

// The scope of a movement command from its options; false (usage) when malformed.
bool LerEscopo(const QStringList& args, TEscopoMovimento& escopo) {
    if (args.isEmpty() || (args.size() == 1 && args.first() == "--todos")) return true;
    // Otherwise exactly one option and its value.
    if (args.size() != 2) return false;
    const QStringList p = args.at(1).split(':');
    if (args.first() == "--empresa" && p.size() == 2) {
        bool ok1 = false, ok2 = false;
        escopo.tipo = TEscopoMovimento::Empresa;
        escopo.tipoInscricao = p.at(0).toInt(&ok1);
        escopo.inscricao = p.at(1).toLongLong(&ok2);
        return ok1 && ok2;
    }
    // A bond scope also fills the company fields from its key. The fields are written before the
    // checks, so a false result can leave a partly filled scope, which callers discard.
    if (args.first() == "--vinculo" && p.size() == 5) {
        bool ok[4] = {};
        const QDate adm = QDate::fromString(p.at(4), "dd/MM/yyyy");
        escopo.tipo = TEscopoMovimento::Vinculo;
        escopo.chave = {p.at(0).toInt(&ok[0]), p.at(1).toLongLong(&ok[1]), p.at(2).toLongLong(&ok[2]),
                        p.at(3).toInt(&ok[3]), QDateParaData(adm)};
        escopo.tipoInscricao = escopo.chave.tipoInscricao;
        escopo.inscricao = escopo.chave.inscricao;
        return ok[0] && ok[1] && ok[2] && ok[3] && adm.isValid();
    }
    return false;
}

// Does nothing when there are no closing inconsistencies, so a refusal prints only its message.
void ImprimirInconsistenciasMovimento() {
    TInconsistencia inc;
    if (!inc.ListarInconsistencias(INCONSISTENCIA_FECHAMENTO)) return;
    Saida() << "Inconsistências (tipo;inscrição;PIS;categoria;admissão;código;mensagem):\n";
    for (inc.Primeiro(); !inc.Fim(); inc.Proximo())
        Saida() << inc.TipoEmpresa() << ";" << inc.NumeroEmpresa() << ";" << inc.Pis() << ";" << inc.Categoria()
                << ";" << inc.Admissao() << ";" << QStringLiteral("%1").arg(inc.Mensagem(), 4, 10, QLatin1Char('0'))
                << ";" << inc.DescricaoMensagem().trimmed() << "\n";
}

// Declared here because MovimentoCli calls it before its definition.
int MovimentoEscopo(TMovimento& movimento, const QString& sub, const TEscopoMovimento& escopo,
                    const std::function<int(const QString&, const QString&)>& recusa);

int MovimentoCli(TIbxUtils&, const QStringList& todos) {
    if (todos.isEmpty()) {
        Erro() << QString::fromUtf8(AJUDA_MOVIMENTO);
        return 2;
    }
    const QString sub = todos.first();
    const QStringList args = todos.mid(1);
    // Every refusal prints the resolved message text and exits with 1.
    auto recusa = [](const QString& codigo, const QString& parametro = QString()) {
        Erro() << TextoMensagem(codigo, parametro) << "\n";
        return 1;
    };
    auto uso = [&] {
        Erro() << "Argumentos inválidos para movimento " << sub << "\n" << QString::fromUtf8(AJUDA_MOVIMENTO);
        return 2;
    };
    TMovimento movimento;
    if (sub == "abrir") {
        if (args.size() != 1) return uso();
        const QDate d = QDate::fromString(args.first(), "dd/MM/yyyy");
        // An unreadable date is passed as DataInvalida so that opening refuses it like any other
        // bad date.
        if (!movimento.AbrirMovimento(d.isValid() ? QDateParaData(d) : DataInvalida)) {
            // A refusal with no code is taken as a date without a pro-rata index.
            if (movimento.CodigoMensagem().isEmpty()) {
                Erro() << "Data de pagamento recusada: " << args.first()
                       << " não tem índice pró-rata no edital carregado.\n";
                return 1;
            }
            // Codes are sent with the FE prefix, adding it when missing: "0062" becomes "FE0062".
            return recusa(movimento.CodigoMensagem().startsWith("FE") ? movimento.CodigoMensagem()
                                                                      : "FE" + movimento.CodigoMensagem(),
                          movimento.Parametro());
        }
        Saida() << "Movimento aberto: data de pagamento " << DataTexto(DataPagamento) << "\n";
        return 0;
    }
    if (sub == "encerrar") {
        if (!args.isEmpty()) return uso();
        TMovimento::EncerrarMovimento();
        Saida() << "Movimento encerrado.\n";
        return 0;
    }
    // Unknown subcommands are refused before the scope is read, so they get the help text and not
    // a usage error.
    if (sub != "participar" && sub != "desmarcar" && sub != "simular" && sub != "retirar" && sub != "conferir") {
        Erro() << "Subcomando desconhecido: " << sub << "\n\n" << QString::fromUtf8(AJUDA_MOVIMENTO);
        return 2;
    }
    TEscopoMovimento escopo;
    // conferir takes no arguments; every other scoped subcommand must have a readable scope.
    if (sub == "conferir" ? !args.isEmpty() : !LerEscopo(args, escopo)) return uso();
    // These checks come before any change, so a missing company or bond exits with 1 and leaves
    // the database as it was.
    if (TNegocio::Contar(DBUtils(), QStringLiteral("SELECT COUNT(*) FROM SVADBG02_EMPRESA")) == 0) {
        Erro() << "Nenhuma empresa cadastrada.\n";
        return 1;
    }
    if (!escopo.Existe()) {
        Erro() << (escopo.tipo == TEscopoMovimento::Empresa ? "Empresa não encontrada: " : "Vínculo não encontrado: ")
               << args.value(1) << "\n";
        return 1;
    }
    // Each command is one transaction; a conflict with another seat (a
    // closing or a marking running there) leaves everything as it was.
    try {
        return MovimentoEscopo(movimento, sub, escopo, recusa);
    } catch (const std::exception& e) {
        Erro() << QString::fromUtf8(e.what()) << "\n";
        // retirar answers its own errors inside MovimentoEscopo, so for it this line is left out.
        if (sub != "retirar") Erro() << "Nada foi gravado.\n";
        return 1;
    }
}

int MovimentoEscopo(TMovimento& movimento, const QString& sub, const TEscopoMovimento& escopo,
                    const std::function<int(const QString&, const QString&)>& recusa) {
    if (sub == "participar") {
        // A result code means the whole participation was refused; otherwise marked and refused
        // counts print, and any refusal makes the exit code 1 after listing the inconsistencies.
        const TResultadoParticipacao r = movimento.Participar(escopo);
        if (!r.codigo.isEmpty()) return recusa(r.codigo, QString());
        Saida() << "MARCADOS;" << r.marcados << "\nRECUSADOS;" << r.falhas << "\n";
        if (r.falhas > 0) {
            ImprimirInconsistenciasMovimento();
            Erro() << r.falhas << " vínculo(s) recusado(s) na participação.\n";
            return 1;
        }
        return 0;
    }
    if (sub == "desmarcar") {
        Saida() << "DESMARCADOS;" << movimento.Desmarcar(escopo) << "\n";
        return 0;
    }
    if (sub == "retirar") {
        try {
            // A failure of the withdrawal prints the generic message 0144 with the exception text
            // and exits with 1 instead of going up to MovimentoCli.
            Saida() << "RETIRADOS;" << movimento.RetirarFechamento(escopo) << "\n";
        } catch (const std::exception& e) {
            Erro() << TextoMensagem("0144") << "\n" << e.what() << "\n";
            return 1;
        }
        return 0;
    }
    if (sub == "conferir") {
        if (!movimento.ConferirFechamento()) {
            // Only FE0368, bonds refused by the checks, has inconsistencies worth listing.
            if (movimento.CodigoMensagem() == "FE0368") ImprimirInconsistenciasMovimento();
            return recusa(movimento.CodigoMensagem(), QString());
        }
        Saida() << "Fechamento conferido: " << movimento.Conferidos()
                << " vínculo(s) pronto(s) para a geração do arquivo.\n";
        return 0;
    }
    // simular
    TSimulacao simulacao;
    // The simulation commits its removals before answering, so on FE0368 the bonds listed have
    // already left the movement.
    if (!simulacao.Simular(escopo)) {
        if (simulacao.CodigoMensagem() == "FE0368") ImprimirInconsistenciasMovimento();
        return recusa(simulacao.CodigoMensagem(), QString());
    }
    Saida() << "EMPRESA;TIPO;INSCRICAO;RAZAO_SOCIAL;DATA_PAGAMENTO;VALOR\n";
    // Every company row prints the same payment date, that of the open movement.
    for (const TEmpresaSimulada& e : simulacao.Empresas())
        Saida() << "EMPRESA;" << e.tipoInscricao << ";" << e.inscricao << ";" << e.razaoSocial << ";"
                << DataTexto(DataPagamento) << ";" << Valor2(e.subtotal) << "\n";
    Saida() << "VINCULO;TIPO;INSCRICAO;PIS;CATEGORIA;ADMISSAO;NOME;VALOR\n";
    for (const TTrabalhadorSimulado& t : simulacao.Trabalhadores())
        Saida() << "VINCULO;" << t.Tipo_Inscricao << ";" << t.Nu_Inscricao << ";" << t.Nu_pis << ";"
                << t.Nu_Categoria << ";" << DataTexto(t.Dt_admissao) << ";" << t.NomeTrabalhador << ";"
                << Valor2(t.Val_Tot_Rec) << "\n";
    return 0;
}

int FecharCli(TIbxUtils&, const QStringList& args) {
    QString destino;
    bool declarou = false;
    // --destino takes the next argument; any other argument, or --destino as the last one, is a
    // usage error.
    for (int i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--destino") && i + 1 < args.size()) destino = args.at(++i);
        else if (args.at(i) == QLatin1String("--declaro-anotacao-ctps")) declarou = true;
        else {
            Erro() << "uso: tolv-cli fechar --destino PASTA --declaro-anotacao-ctps\n";
            return 2;
        }
    }
    if (destino.isEmpty()) {
        Erro() << "uso: tolv-cli fechar --destino PASTA --declaro-anotacao-ctps\n";
        return 2;
    }
    // A missing declaration exits with 1, not 2: the arguments are well formed but the closing is
    // refused.
    if (!declarou) {
        Erro() << "Fechamento recusado: é preciso declarar a anotação na CTPS (--declaro-anotacao-ctps).\n";
        return 1;
    }
    if (!QFileInfo(destino).isDir()) {
        Erro() << "Pasta de destino inexistente: " << destino << "\n";
        return 1;
    }
    // The closing's own checks, as the movement screen runs them: an open
    // movement, participating bonds, each checked again (mode 2) and taken out
    // of the movement when it fails.
    auto aberto = DBUtils()->AbrirConsulta("SELECT DT_PAGAMENTO FROM SVADBG01_ABERTURA_RECOLHIMENTO");
    if (aberto->IsEmpty()) {
        Erro() << "Não há movimento aberto.\n";
        return 1;
    }
    {
        TMovimento movimento;
        bool conferido = false;
        try {
            conferido = movimento.ConferirFechamento();
        } catch (const std::exception& e) {
            Erro() << QString::fromUtf8(e.what()) << "\n";
            Erro() << "Fechamento não concluído; nada foi gravado.\n";
            return 1;
        }
        if (!conferido) {
            if (movimento.CodigoMensagem() == "FE0368") ImprimirInconsistenciasMovimento();
            Erro() << TextoMensagem(movimento.CodigoMensagem()) << "\n";
            return 1;
        }
    }
    TProgressoTerminal progresso;
    Saida() << QString::fromUtf8(TITULO_ARQUIVO_RESCISORIO) << "\n";
    Saida().flush();
    TTarefaRescisorio tarefa(destino);
    const TResultadoTarefa r = ExecutarTarefa(tarefa, progresso);
    // Stopped by a signal: rolled back; the caller says so.
    if (!r.Sucesso && SinalRecebido()) return 1;
    try {
        // The payment date is reloaded after the task whatever its result, and a failure in that
        // reload does not change the command's answer.
        CarregarDataPagamento();
    } catch (const std::exception&) {
    }
    if (r.Sucesso) {
        TArqRescisorio& a = tarefa.Arquivo();
        Saida() << "IDENTIFICADOR;EMPRESAS;VINCULOS;ENVELOPE\n"
                << a.Identificador() << ";" << a.QuantidadeEmpresas() << ";" << a.QuantidadeVinculos() << ";"
                << a.CaminhoEnvelope() << "\n";
        return 0;
    }
    TInconsistencia inc;
    // The closing task records its refusals as inconsistencies of kind 3.
    if (inc.ListarInconsistencias(3)) {
        Saida() << "Inconsistências (linha;registro;código;conteúdo;mensagem):\n";
        for (inc.Primeiro(); !inc.Fim(); inc.Proximo())
            Saida() << inc.Linha() << ";" << inc.Registro() << ";"
                    << QStringLiteral("%1").arg(inc.Mensagem(), 4, 10, QLatin1Char('0')) << ";"
                    << inc.ConteudoCampo().trimmed() << ";" << inc.DescricaoMensagem().trimmed() << "\n";
    }
    // Only one error line is printed: the task's own error when it has one, otherwise the
    // database's.
    if (!r.Erro.isEmpty()) Erro() << r.Erro << "\n";
    // A refusal of the database (a conflict with another seat, a lost server)
    // is told with its own text.
    else if (!r.ErroBanco.isEmpty()) Erro() << "Erro do banco de dados: " << r.ErroBanco << "\n";
    // The task's code is printed with the FE prefix.
    Erro() << "Fechamento não concluído (FE" << r.CodigoMensagem << "); nada foi gravado.\n";
    return 1;
}

int CarregarGuiasCli(TIbxUtils&, const QStringList& args) {
    // An argument starting with "--" is taken for a misplaced option, not a file name.
    if (args.size() != 1 || args.first().startsWith(QLatin1String("--"))) {
        Erro() << "uso: tolv-cli carregar-guias ARQUIVO\n";
        return 2;
    }
    TProgressoTerminal progresso;
    Saida() << QString::fromUtf8(TITULO_RETORNO_GUIA) << "\n";
    TTarefaRetornoGuia tarefa(args.first());
    const TResultadoTarefa r = ExecutarTarefa(tarefa, progresso);
    if (!r.Sucesso && SinalRecebido()) return 1;
    // A file read as a refused resend succeeds too; it is told apart after the task and answered
    // with the resend counts instead of the guide counts.
    if (r.Sucesso && tarefa.Leitor().ReenvioRejeitado()) {
        // The operator's refusal of a resend request, recorded as the
        // inconsistencies of this load.
        const TArqRetornoGuia& a = tarefa.Leitor();
        Saida() << "identificador;guias;recusadas;registrado\n"
                << a.Identificador() << ";" << a.QuantidadeGuiasReenvio() << ";" << a.QuantidadeRecusas() << ";"
                << (a.RegistradoReenvio() ? "S" : "N") << "\n";
        if (a.QuantidadeRecusas() > 0) ListarInconsistenciasArquivo(INCONSISTENCIA_GUIAS_PROCESSADAS);
        return 0;
    }
    if (r.Sucesso) {
        TArqRetornoGuia& a = tarefa.Leitor();
        Saida() << "IDENTIFICADOR;EMPRESAS;VINCULOS;PROCESSADOS\n"
                << a.Identificador() << ";" << a.QuantidadeEmpresas() << ";" << a.QuantidadeVinculos() << ";"
                << a.VinculosProcessados() << "\n";
        return 0;
    }
    if (!r.ErroArquivo.isEmpty()) Erro() << r.ErroArquivo << "\n";
    TInconsistencia inc;
    if (inc.ListarInconsistencias(INCONSISTENCIA_GUIAS_PROCESSADAS)) {
        Saida() << "Inconsistências (linha;registro;código;conteúdo;mensagem):\n";
        for (inc.Primeiro(); !inc.Fim(); inc.Proximo())
            Saida() << inc.Linha() << ";" << inc.Registro() << ";"
                    << QStringLiteral("%1").arg(inc.Mensagem(), 4, 10, QLatin1Char('0')) << ";"
                    << inc.ConteudoCampo().trimmed() << ";" << inc.DescricaoMensagem().trimmed() << "\n";
    }
    if (!r.Erro.isEmpty()) Erro() << r.Erro << "\n";
    Erro() << "Arquivo de guias recusado; nada foi gravado.\n";
    return 1;
}

int SalvarArquivoCli(TIbxUtils&, const QStringList& args) {
    if (args.size() != 2 || args.first().startsWith(QLatin1String("--"))) {
        Erro() << "uso: tolv-cli salvar-arquivo IDENTIFICADOR DESTINO\n";
        return 2;
    }
    // A folder gets the default envelope name; anything else is split into its folder and file
    // name, and a name without suffix gets .QYX: /tmp/saida is written as saida.QYX in /tmp.
    QString pasta = args.at(1), nome = QString::fromLatin1(NOME_ENVELOPE_RESCISORIO);
    const QFileInfo destino(args.at(1));
    if (!destino.isDir()) {
        pasta = destino.absolutePath();
        nome = destino.fileName();
        if (destino.suffix().isEmpty()) nome += QStringLiteral(".QYX");
    }
    const TResultadoSalvarArquivo r = SalvarArquivoNovamente(args.first(), pasta, nome);
    // A failure caused by a signal is left for main to report.
    if (!r.ok && SinalRecebido()) return 1;
    if (!r.ok) {
        Erro() << TextoMensagemSelo(r.codigo) << "\n";
        return 1;
    }
    Saida() << QDir::toNativeSeparators(r.envelope) << "\n";
    return 0;
}

int ProtocoloCli(TIbxUtils&, const QStringList& args) {
    if (args.size() != 1 || args.first().startsWith(QLatin1String("--"))) {
        Erro() << "uso: tolv-cli protocolo RECIBO.xml\n";
        return 2;
    }
    TReciboProtocolo recibo;
    // Registrar runs only when Ler succeeded; either failure prints the reading reason, when there
    // is one, and then the message.
    if (!recibo.Ler(args.first()) || !recibo.Registrar()) {
        if (!recibo.MotivoLeitura().isEmpty()) Erro() << recibo.MotivoLeitura() << "\n";
        // The receipt's own text for its code wins over the catalogue's.
        const QString proprio = TReciboProtocolo::TextoMensagem(recibo.CodigoMensagem());
        Erro() << (proprio.isEmpty() ? TextoMensagem(recibo.CodigoMensagem()) : proprio) << "\n";
        return 1;
    }
    Saida() << "IDENTIFICADOR;PROTOCOLO;DATA\n"
            << recibo.Identificador() << ";" << recibo.Protocolo() << ";" << DataTexto(recibo.DataProtocolo())
            << "\n";
    return 0;
}

int Relatorio(TIbxUtils&, const QStringList& args) {
    const QString uso = QStringLiteral("uso: tolv-cli relatorio NOME [ARGUMENTOS] --pdf ARQUIVO\n") + UsoRelatorios();
    QStringList resto = args;
    // --pdf must come after the report name (index 1 or later) and be followed by a file; "guia X
    // --pdf a.pdf" gives name guia, arguments [X] and file a.pdf.
    const int i = resto.indexOf(QStringLiteral("--pdf"));
    if (resto.isEmpty() || i < 1 || i + 1 >= resto.size()) {
        Erro() << uso;
        return 2;
    }
    const QString arquivo = resto.at(i + 1);
    // The option and its file are taken out, so only the name and the report's own arguments are
    // left.
    resto.remove(i, 2);
    const QString nome = resto.takeFirst();
    TCriacaoRelatorio c;
    try {
        c = CriarRelatorio(nome, resto);
    } catch (const std::exception& e) {
        Erro() << "Erro ao montar o relatório:\n" << e.what() << "\n";
        return 1;
    }
    // Code 2 from the factory is a usage error and gets the usage text with the list of reports.
    if (c.codigo == 2) {
        Erro() << c.mensagem << "\n" << uso;
        return 2;
    }
    // With no report and no usage error, the message (such as no data) is printed and the exit is
    // 1.
    if (!c.relatorio) {
        Erro() << c.mensagem << "\n";
        return 1;
    }
    QString erro;
    if (!TPintorRelatorio::ExportarPDF(*c.relatorio, arquivo, &erro)) {
        Erro() << erro << "\n";
        return 1;
    }
    Saida() << "ARQUIVO;PAGINAS\n" << arquivo << ";" << c.relatorio->Paginas() << "\n";
    return 0;
}

// While a command runs, a signal also cuts short the statement under way (a
// long query, a lock wait): the command then sees it and stops.
class TVigiaSinal {
public:
    // When the pipe cannot be made, no thread starts and the destructor does nothing, so commands
    // still run without the early cancel.
    explicit TVigiaSinal(TIbxUtils& bd) {
        if (::pipe(FParar) != 0) return;
        FThread = std::thread([this, &bd] {
            // The thread waits on two descriptors: the one that signals a received signal, and the
            // read end of the stop pipe that the destructor writes.
            pollfd fds[2] = {{DescritorSinal(), POLLIN, 0}, {FParar[0], POLLIN, 0}};
            // The loop goes on while poll succeeds or was only interrupted; any other poll error
            // ends the thread.
            while (::poll(fds, 2, -1) >= 0 || errno == EINTR) {
                // A byte on the stop pipe ends the thread before any signal is handled.
                if (fds[1].revents) return;
                if (fds[0].revents) {
                    // Only a statement under way (the session's lock held)
                    // before the job's commit is cut short: a cancel with
                    // nothing running would fail the next statement, and
                    // after a commit the job finishes what it stored.
                    for (;;) {
                        // More commits now than when the signal was noted means the job committed
                        // after the signal, so it is left to finish.
                        if (Gravacoes() > GravacoesAntesDoSinal()) return;
                        // A lock that cannot be taken means a statement is running, and only then
                        // is it cancelled. When the lock is free, it is released at once and the
                        // check repeats every 50 ms until a statement starts or the stop pipe is
                        // written.
                        if (!bd.Trava().tryLock()) {
                            bd.CancelarOperacao();
                            return;
                        }
                        bd.Trava().unlock();
                        pollfd parar{FParar[0], POLLIN, 0};
                        if (::poll(&parar, 1, 50) > 0) return;
                    }
                }
            }
        });
    }
    // Writing one byte wakes the thread at either wait; the join comes before the descriptors are
    // closed so the thread never polls a closed descriptor.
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


int BackupCli(TIbxUtils&, const QStringList& args) {
    // At most one argument, and it cannot look like an option.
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
        // The proposed file name comes from the server's date, in the backup folder of the
        // program, which is created first.
        arquivo = QDir(pasta).filePath(TBackup::NomeArquivoProposto(Utilitarios()->DataServidor(true)));
    } else {
        arquivo = QFileInfo(args.first()).absoluteFilePath();
    }
    // Each notice of the backup prints at once, flushed, as it happens.
    const TResultadoBackup r = ExecutarBackup(arquivo, [](const QString& aviso) {
        Saida() << aviso << "\n";
        Saida().flush();
    });
    if (!r.sucesso && SinalRecebido()) return 1;
    if (!r.sucesso) {
        // Backup result codes are resolved in the catalogue with the "99" prefix, for failures and
        // for success alike.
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
    // Each of the two options may appear only once and not with the other; a second file argument
    // or an unknown option is a usage error.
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
    // Preparing reads and checks the backup before anything is replaced; an interrupted check is
    // left for main to report.
    TResultadoBackup r = restauracao.PrepararRestauracao(arquivo);
    if (!r.sucesso && SinalRecebido()) return 1;
    if (!r.sucesso) {
        Erro() << TextoMensagem("99" + r.codigo) << "\n";
        if (!r.detalhe.isEmpty()) Erro() << r.detalhe << "\n";
        return 1;
    }
    // A backup of another version needs an explicit choice; without one, the prepared restore is
    // abandoned and nothing changes.
    if (!restauracao.MesmaVersao() && escolha == -1) {
        restauracao.Abandonar();
        Erro() << TextoMensagem("990477") << "\n"
               << "O backup é da versão " << restauracao.Backup().VersaoBackup().trimmed()
               << ": indique --validar-vinculos ou --sem-validar. Nada foi alterado.\n";
        return 1;
    }
    Saida() << "Aguarde restauração do Backup!\n";
    Saida().flush();
    // A count of 0 marks the start of a table; other counts are rows written to it.
    restauracao.Backup().FAoTabela = [](const QString& tabela, int linhas) {
        if (linhas == 0) Saida() << "tabela: " << tabela << "\n";
        else Saida() << "  " << tabela << ": " << linhas << " linhas\n";
        Saida().flush();
    };
    // The choice is passed as a boolean; with no option given (same version), escolha is still -1,
    // so the bonds are not validated again.
    r = restauracao.ConcluirRestauracao(escolha == 1);
    if (!r.sucesso && SinalRecebido()) return 1;
    if (!r.sucesso) {
        Erro() << TextoMensagem("99" + r.codigo) << "\n";
        if (!r.detalhe.isEmpty()) Erro() << r.detalhe << "\n";
        return 1;
    }
    // This result code means the restore succeeded with bonds left with closing inconsistencies:
    // they are listed and the exit is still 0.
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


// ------------------------------------------------------------------ saldos



int CarregarSaldosCli(TIbxUtils& bd, const QStringList& args) {
    // One file argument plus an optional --confirmar-pendentes; a second file or an unknown option
    // is a usage error.
    QString arquivo;
    bool confirmar = false;
    bool usoErrado = false;
    for (const QString& a : args) {
        if (a == QLatin1String("--confirmar-pendentes")) confirmar = true;
        else if (arquivo.isEmpty() && !a.startsWith(QLatin1String("--"))) arquivo = a;
        else usoErrado = true;
    }
    if (arquivo.isEmpty() || usoErrado) {
        Erro() << "uso: tolv-cli carregar-saldos ARQUIVO [--confirmar-pendentes]\n";
        return 2;
    }
    TProgressoTerminal progresso;
    const QStringList passos = PassosCargaSaldo();
    progresso.FAoPasso = [&](int passo, bool concluido) {
        Saida() << (concluido ? "concluído: " : "etapa: ") << passos.value(passo - 1) << "\n";
        Saida().flush();
    };
    Saida() << QString::fromUtf8(TITULO_CARGA_SALDO) << ": " << arquivo << "\n";
    TTarefaCargaSaldo tarefa(arquivo);
    const TResultadoTarefa r = ExecutarTarefa(tarefa, progresso);
    // Interrupted: the unit of work is undone and main reports the signal.
    if (!r.Sucesso && SinalRecebido()) {
        DesfazerSemFalha(bd);
        return 1;
    }
    if (r.Sucesso) {
        // Even a successful load can leave inconsistencies, from the accounts that failed and were
        // left out; they are listed and counted.
        const int n = ListarInconsistenciasArquivo(INCONSISTENCIA_SALDO_RESCISORIO);
        Saida() << TextoMensagem(r.CodigoMensagem) << "\n";
        const QVector<TContaPendente>& pend = tarefa.Pendentes();
        if (!pend.isEmpty()) {
            Saida() << "Aguardando confirmação (tipo;inscrição;pis;categoria;admissão;estado;conta novra;saldo;completa):\n";
            for (const TContaPendente& p : pend) {
                const TChaveVinculo& k = p.Conta.Chave;
                Saida() << k.tipoInscricao << ";" << k.inscricao << ";" << QString::number(k.pis).rightJustified(11, u'0')
                        << ";" << k.categoria << ";" << DataParaQDate(k.admissao).toString("dd/MM/yyyy") << ";"
                        << p.EstadoMovimento << ";" << p.Conta.EmpregadoNovra << ";"
                        << QString::number(p.Conta.Saldo, 'f', 2) << ";" << (p.Completa ? "True" : "False") << "\n";
            }
        }
        int confirmadas = 0;
        // Pending accounts are confirmed only on request; without --confirmar-pendentes they are
        // listed and stay pending.
        if (confirmar && !pend.isEmpty()) {
            TArqCargaSaldo::ConfirmarContas(pend);
            // Every pending account is counted as confirmed once ConfirmarContas returns.
            confirmadas = static_cast<int>(pend.size());
            Saida() << confirmadas << " conta(s) confirmada(s); os vínculos saíram do movimento.\n";
        }
        Saida() << TArqCargaSaldo::ResumoContas(tarefa.ContasGravadas() + confirmadas, tarefa.ContasRecusadas())
                << "\n";
        // Confirmed accounts count as stored and no longer as pending: 10 stored and 3 pending
        // confirmed print CONTAS 13, PENDENTES 0 and CONFIRMADAS 3.
        Saida() << "CONTAS;PENDENTES;OCORRENCIAS;RECUSADAS;CONFIRMADAS\n"
                << tarefa.ContasGravadas() + confirmadas << ";" << pend.size() - confirmadas << ";" << n << ";"
                << tarefa.ContasRecusadas() << ";" << confirmadas << "\n";
        return 0;
    }
    // A cancelled task gets its own message, without listing inconsistencies.
    if (tarefa.Cancelado()) {
        Erro() << "Carga cancelada; nada foi gravado.\n";
        return 1;
    }
    if (!r.ErroArquivo.isEmpty()) Erro() << r.ErroArquivo << "\n";
    const int n = ListarInconsistenciasArquivo(INCONSISTENCIA_SALDO_RESCISORIO);
    if (!r.Erro.isEmpty()) Erro() << "Erro: " << r.Erro << "\n";
    // The task's code is shown only when no inconsistency was listed; with no code either, message
    // 0402 is used.
    if (n == 0) Erro() << TextoMensagem(r.CodigoMensagem.isEmpty() ? QStringLiteral("0402") : r.CodigoMensagem) << "\n";
    Erro() << "Arquivo de saldo recusado: " << n << " inconsistência(s); nada foi gravado.\n";
    return 1;
}

// --destino DIR, or the default folder beside the program (created).
bool PastaDestino(const QStringList& args, const QString& padrao, QString& pasta, QStringList& resto) {
    // Answers false only when --destino has no value. Other arguments are passed back in order in
    // resto. Without --destino, the default folder under the program folder is created, and
    // callers then check that it is a folder.
    for (int i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--destino")) {
            if (i + 1 >= args.size()) return false;
            pasta = args.at(++i);
        } else {
            resto << args.at(i);
        }
    }
    if (pasta.isEmpty()) {
        pasta = CaminhoAplicacao(padrao);
        QDir().mkpath(pasta);
    }
    return true;
}

int SolicitarSaldoCli(TIbxUtils&, const QStringList& args) {
    const char* uso = "uso: tolv-cli solicitar-saldo [--empresa TIPO:INSCRICAO ...] "
                      "[--trabalhador TIPO:INSCRICAO:PIS ...] [--destino PASTA]\n";
    QString pasta;
    QStringList resto;
    if (!PastaDestino(args, QStringLiteral("Arquivos/Solicitacao de Saldo"), pasta, resto)) {
        Erro() << uso;
        return 2;
    }
    // The chosen companies, in the order given; a company named with workers
    // takes only those workers (every bond of each PIS in the company).
    QVector<TEmpresaSolicitada> escolhidas;
    // The registered companies are read once; every --empresa and --trabalhador must name one of
    // them.
    const QVector<TEmpresaSolicitada> cadastro = TSolicitacaoSaldoRecisorio::EmpresasDoCadastro();
    for (int i = 0; i < resto.size(); ++i) {
        const bool empresa = resto.at(i) == QLatin1String("--empresa");
        const bool trabalhador = resto.at(i) == QLatin1String("--trabalhador");
        if ((!empresa && !trabalhador) || i + 1 >= resto.size()) {
            Erro() << uso;
            return 2;
        }
        const QStringList p = resto.at(++i).split(u':');
        // SomenteDigitos drops punctuation, so formatted inscriptions are accepted; a part with no
        // digit at all is a usage error.
        if (p.size() != (empresa ? 2 : 3) || TUtilitarios::SomenteDigitos(p.at(0)).isEmpty() ||
            TUtilitarios::SomenteDigitos(p.at(1)).isEmpty() ||
            (trabalhador && TUtilitarios::SomenteDigitos(p.at(2)).isEmpty())) {
            Erro() << uso;
            return 2;
        }
        const int tipo = TUtilitarios::SomenteDigitos(p.at(0)).toInt();
        const qint64 insc = TUtilitarios::SomenteDigitos(p.at(1)).toLongLong();
        auto noCadastro = std::find_if(cadastro.begin(), cadastro.end(), [&](const TEmpresaSolicitada& e) {
            return e.TipoInscricao == tipo && e.Inscricao == insc;
        });
        if (noCadastro == cadastro.end()) {
            Erro() << "Empresa não cadastrada: " << p.at(0) << ":" << p.at(1) << "\n";
            return 1;
        }
        // A company named again reuses its first entry, so the order is that of first mention and
        // no company appears twice.
        auto ja = std::find_if(escolhidas.begin(), escolhidas.end(), [&](const TEmpresaSolicitada& e) {
            return e.TipoInscricao == tipo && e.Inscricao == insc;
        });
        if (ja == escolhidas.end()) {
            escolhidas.append(*noCadastro);
            ja = escolhidas.end() - 1;
        }
        if (!trabalhador) continue;
        const qint64 pis = TUtilitarios::SomenteDigitos(p.at(2)).toLongLong();
        // The first --trabalhador of a company turns it from all workers into a list; a later
        // --empresa for it does not turn it back.
        if (ja->TodosTrabalhadores) {
            ja->TodosTrabalhadores = false;
            ja->Vinculos.clear();
        }
        int achados = 0;
        // Every bond of that PIS in the company is added once, compared by category and admission
        // date; a PIS with no bond there stops the command with 1.
        for (const TVinculoSolicitado& v : TSolicitacaoSaldoRecisorio::VinculosDaEmpresa(tipo, insc)) {
            if (v.Chave.pis != pis) continue;
            ++achados;
            const bool repetido = std::any_of(ja->Vinculos.begin(), ja->Vinculos.end(), [&](const TChaveVinculo& c) {
                return c.pis == pis && c.categoria == v.Chave.categoria && c.admissao == v.Chave.admissao;
            });
            if (!repetido) ja->Vinculos.append(v.Chave);
        }
        if (achados == 0) {
            Erro() << "Trabalhador sem vínculo na empresa: " << p.at(0) << ":" << p.at(1) << ":" << p.at(2) << "\n";
            return 1;
        }
    }
    if (!QFileInfo(pasta).isDir()) {
        Erro() << "Pasta de destino inexistente: " << pasta << "\n";
        return 1;
    }
    TArrRegRegistro chaves;
    // With no option, the keys of every registered worker are sent.
    if (escolhidas.isEmpty()) {
        chaves = TSolicitacaoSaldoRecisorio::ChavesDoCadastro();
    } else {
        const QString codigo = TSolicitacaoSaldoRecisorio::ChavesDaSelecao(escolhidas, chaves);
        if (!codigo.isEmpty()) {
            // Selection errors are shown with the "SS" prefix on the code.
            Erro() << "Solicitação não gerada (SS" << codigo << "): " << TextoMensagem(codigo) << "\n";
            return 1;
        }
    }
    TSolicitacaoSaldoRecisorio s;
    // A failure caused by a signal is left for main to report.
    if (!s.GerarSolicitacao(chaves, QDir(pasta).filePath(QString::fromLatin1(NOME_ENVELOPE_SOLICITACAO_SALDO)))) {
        if (SinalRecebido()) return 1;
        Erro() << "Solicitação não gerada (SS" << s.CodigoMensagem() << "): "
               << TextoMensagemSelo(s.CodigoMensagem()) << "\n";
        return 1;
    }
    Saida() << "IDENTIFICADOR;TRABALHADORES;ENVELOPE\n"
            << s.Identificador() << ";" << chaves.size() << ";" << s.CaminhoEnvelope() << "\n";
    return 0;
}

int SolicitarReenvioCli(TIbxUtils&, const QStringList& args) {
    const char* uso = "uso: tolv-cli solicitar-reenvio --guia TIPO:INSCRICAO:dd/mm/aaaa:LINHA_DIGITAVEL ... "
                      "[--destino PASTA]\n";
    QString pasta;
    QStringList resto;
    if (!PastaDestino(args, QStringLiteral("Arquivos/Solicitacao de Reenvio"), pasta, resto)) {
        Erro() << uso;
        return 2;
    }
    QVector<TGuiaReenvio> guias;
    for (int i = 0; i < resto.size(); ++i) {
        if (resto.at(i) != QLatin1String("--guia") || i + 1 >= resto.size()) {
            Erro() << uso;
            return 2;
        }
        const QStringList p = resto.at(++i).split(u':');
        if (p.size() != 4) {
            Erro() << uso;
            return 2;
        }
        TGuiaReenvio g;
        // Only digits of the inscription and of the typeable line are kept; an unreadable date is
        // passed as DataInvalida so the validation refuses it.
        g.TipoInscricao = p.at(0).toInt();
        for (QChar c : p.at(1))
            if (c.isDigit()) g.Inscricao += c;
        const QDate d = QDate::fromString(p.at(2), QStringLiteral("dd/MM/yyyy"));
        g.Pagamento = d.isValid() ? QDateParaData(d) : DataInvalida;
        for (QChar c : p.at(3))
            if (c.isDigit()) g.LinhaDigitavel += c;
        // Each guide is validated against those already accepted, and the message numbers the
        // refused one from 1 in the order given.
        const QString codigo = TReenvioArqProcessado::ValidarGuia(g, guias);
        if (!codigo.isEmpty()) {
            Erro() << "Guia " << (guias.size() + 1) << " recusada (SP" << codigo << "): " << TextoMensagem(codigo)
                   << "\n";
            return 1;
        }
        guias.append(g);
    }
    // At least one --guia is needed.
    if (guias.isEmpty()) {
        Erro() << "Nenhuma guia informada (SP0088): " << TextoMensagem(QStringLiteral("0088")) << "\n";
        return 1;
    }
    if (!QFileInfo(pasta).isDir()) {
        Erro() << "Pasta de destino inexistente: " << pasta << "\n";
        return 1;
    }
    TReenvioArqProcessado r;
    if (!r.GerarReenvio(guias, QDir(pasta).filePath(QString::fromLatin1(NOME_ENVELOPE_REENVIO)))) {
        if (SinalRecebido()) return 1;
        Erro() << "Solicitação de reenvio não gerada (SP" << r.CodigoMensagem() << "): "
               << TextoMensagemSelo(r.CodigoMensagem()) << "\n";
        return 1;
    }
    Saida() << "IDENTIFICADOR;GUIAS;ENVELOPE\n" << r.Identificador() << ";" << guias.size() << ";" << r.CaminhoEnvelope()
            << "\n";
    return 0;
}

int ImportarIndicesCli(TIbxUtils&, const QStringList& args) {
    if (args.size() != 1 || args.first().startsWith("--")) {
        Erro() << "uso: tolv-cli importar-indices ARQUIVO\n";
        return 2;
    }
    // The file is checked before any work starts; a reason from the check exits with 1.
    if (const QString motivo = ConferirArquivoEntrada(args.first()); !motivo.isEmpty()) {
        Erro() << motivo << "\n";
        return 1;
    }
    Saida() << "Aguarde. Importando Índices do VADR...\n";
    Saida().flush();
    TImportacaoIndice imp;
    imp.FAoArquivo = [](const QString& arquivo) {
        Saida() << "arquivo: " << arquivo << "\n";
        Saida().flush();
    };
    const QString codigo = imp.Importar(args.first());
    // A failure caused by a signal is left for main to report; other failures are resolved with
    // the "TI" prefix.
    if (!codigo.isEmpty() && SinalRecebido()) return 1;
    if (!codigo.isEmpty()) {
        Erro() << TextoMensagem("TI" + codigo) << "\n";
        if (!imp.Detalhe().isEmpty()) Erro() << imp.Detalhe() << "\n";
        return 1;
    }
    Saida() << TextoMensagem("TI0074") << "\n"
            << "Janela de pagamento: " << Utilitarios()->TextoJanelaPagamento(true) << "\n";
    return 0;
}

int GerarArquivoIndicesCli(TIbxUtils&, const QStringList& args) {
    const char* const uso = "uso: tolv-cli gerar-arquivo-indices AAAA-MM DESTINO\n";
    if (args.size() != 2) {
        Erro() << uso;
        return 2;
    }
    // The day 01 is appended so the month parses as a full date; any text that is not a valid
    // year-month is a usage error.
    const QDate mes = QDate::fromString(args.at(0) + "-01", "yyyy-MM-dd");
    if (!mes.isValid()) {
        Erro() << "Mês inválido (use AAAA-MM): " << args.at(0) << "\n" << uso;
        return 2;
    }
    QString erro;
    const QString arquivo = GerarArquivoIndicesDemonstracao(mes, args.at(1), &erro);
    if (arquivo.isEmpty()) {
        Erro() << erro << "\n";
        return 1;
    }
    Saida() << arquivo << "\n";
    return 0;
}

int BaixarInstituicoesCli(TIbxUtils&, const QStringList& args) {
    const char* const uso = "uso: tolv-cli baixar-instituicoes [--tempo-limite SEGUNDOS]\n";
    int segundos = 30;
    if (!args.isEmpty()) {
        bool ok = false;
        // The only option is --tempo-limite with a positive whole number of seconds, converted to
        // milliseconds for the download.
        if (args.size() == 2 && args.first() == "--tempo-limite") segundos = args.at(1).toInt(&ok);
        if (!ok || segundos <= 0) {
            Erro() << uso;
            return 2;
        }
    }
    TAtualizacaoInstituicoes a;
    a.DefinirTempoLimite(segundos * 1000);
    // Progress notices without text are skipped.
    QObject::connect(&a, &TAtualizacaoInstituicoes::Progresso, [](int p, const QString& s) {
        if (s.isEmpty()) return;
        Saida() << p << "% " << s << "\n";
        Saida().flush();
    });
    const QString codigo = a.Executar();
    // Any code other than 0078 is treated as a failure and answered with its message and detail.
    if (codigo != QLatin1String("0078")) {
        Erro() << TextoMensagem(codigo) << "\n";
        if (!a.Detalhe().isEmpty()) Erro() << a.Detalhe() << "\n";
        return 1;
    }
    Saida() << "novas;atualizadas\n" << a.Novas() << ";" << a.Atualizadas() << "\n";
    return 0;
}

int GuiasCli(TIbxUtils& bd, const QStringList& args) {
    const char* const uso = "uso: tolv-cli guias listar|imprimir|excluir ... (veja tolv-cli --help)\n";
    const QString sub = args.value(0);
    const QStringList resto = args.mid(1);
    // Like Valor2, -0.0 prints as 0.00.
    auto valor = [](double v) { return QString::number(v == 0.0 ? 0.0 : v, 'f', 2); };
    if (sub == "listar") {
        // The worker form takes exactly one guide code after --trabalhadores.
        if (resto.size() == 2 && resto.at(0) == "--trabalhadores") {
            Saida() << "pis;nome;admissao;categoria;valor;chave\n";
            for (const TLinhaGuiaTrabalhador& t : TConsultaGuias::CarregarTrabalhadores(resto.at(1)))
                Saida() << t.PIS << ";" << t.Nome << ";" << DataTexto(t.Admissao) << ";" << t.Categoria << ";"
                        << valor(t.Valor) << ";" << t.Chave() << "\n";
            return 0;
        }
        QString tipo, identificador;
        // The protocol filter is on by default and only --sem-filtro-protocolo turns it off.
        bool protocolo = true;
        for (int i = 0; i < resto.size(); ++i) {
            const QString& a = resto.at(i);
            if (a == "--tipo" && i + 1 < resto.size()) {
                const QString t = resto.at(++i);
                // "todas", or no --tipo, leaves the type empty.
                if (t == "processadas") tipo = GUIAS_PROCESSADAS;
                else if (t == "informativas") tipo = GUIAS_INFORMATIVAS;
                else if (t != "todas") {
                    Erro() << uso;
                    return 2;
                }
            } else if (a == "--arquivo" && i + 1 < resto.size()) {
                identificador = resto.at(++i);
            } else if (a == "--sem-filtro-protocolo") {
                protocolo = false;
            } else {
                Erro() << "Argumento inválido: " << a << "\n" << uso;
                return 2;
            }
        }
        TConsultaGuias c;
        c.CarregarGuias(tipo, identificador, protocolo);
        Saida() << "codigo_barras;status;inscricao;razao_social;vencimento;valor\n";
        for (const TLinhaGuiaEmpresa& g : c.Empresas())
            Saida() << g.CodigoBarras << ";" << g.Status() << ";" << g.InscricaoTexto() << ";" << g.RazaoSocial << ";"
                    << DataTexto(g.Recolhimento) << ";" << valor(g.Valor) << "\n";
        return 0;
    }
    if (sub == "imprimir") {
        QStringList r;
        // printing reuses the relatorio command: company guides go to the "guia" report, the
        // workers' form to "comprovante" with the remaining arguments.
        if (resto.value(0) == "--trabalhadores") r << "comprovante" << resto.mid(1);
        else r << "guia" << resto;
        // Fewer than two items means no guide code was given.
        if (r.size() < 2) {
            Erro() << uso;
            return 2;
        }
        return Relatorio(bd, r);
    }
    if (sub == "excluir") {
        if (resto.isEmpty()) {
            Erro() << uso;
            return 2;
        }
        int vinculos = 0, excluidas = 0;
        QString erro;
        // A failure prints the generic message 0144 with the error text.
        if (!TConsultaGuias::Excluir(resto, &vinculos, &erro, &excluidas)) {
            Erro() << TextoMensagem("0144") << "\n" << erro << "\n";
            return 1;
        }
        Saida() << "guias;vinculos\n" << excluidas << ";" << vinculos << "\n";
        // The counts are printed first; deleting nothing still ends with message 0092 and exit 1.
        if (excluidas == 0) {
            Erro() << TextoMensagem("0092") << "\n";
            return 1;
        }
        return 0;
    }
    Erro() << uso;
    return 2;
}

// The balance complements of one bond, as the complement screen keeps them.
const char* const AJUDA_COMPLEMENTO =
    "uso: tolv-cli complemento listar --vinculo CHAVE\n"
    "     tolv-cli complemento incluir --vinculo CHAVE --tipo 1|2|3 --competencia mm/aaaa --remuneracao VALOR\n"
    "     tolv-cli complemento excluir --vinculo CHAVE --tipo 1|2|3 --competencia mm/aaaa\n"
    "     (CHAVE = TIPO:INSCRICAO:PIS:CATEGORIA:dd/mm/aaaa; tipo 1 não recolhidos, 2 recolhidos e não\n"
    "     processados, 3 recolhidos e não individualizados; VALOR com '.' e até duas casas)\n";

int ComplementoCli(TIbxUtils&, const QStringList& args) {
    const QString uso = QString::fromUtf8(AJUDA_COMPLEMENTO);
    const QString sub = args.value(0);
    if (sub != "listar" && sub != "incluir" && sub != "excluir") {
        Erro() << uso;
        return 2;
    }
    QString vinculo, tipo, competencia, remuneracao;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args.at(i);
        // Each option takes the next argument; an unknown option, a missing value or an option
        // given twice (its target already filled) is a usage error.
        QString* destino = a == "--vinculo" ? &vinculo : a == "--tipo" ? &tipo : a == "--competencia" ? &competencia
                                                 : a == "--remuneracao" ? &remuneracao : nullptr;
        if (!destino || i + 1 >= args.size() || !destino->isEmpty()) {
            Erro() << "Argumento inválido: " << a << "\n" << uso;
            return 2;
        }
        *destino = args.at(++i);
    }
    TEscopoMovimento escopo;
    // The key is read with the scope parser; a missing --vinculo gives empty text, which has one
    // part and is refused.
    if (!LerEscopo({"--vinculo", vinculo}, escopo) || escopo.tipo != TEscopoMovimento::Vinculo) {
        Erro() << "Vínculo inválido: " << vinculo << "\n" << uso;
        return 2;
    }
    const bool lista = sub == "listar";
    static const QRegularExpression reCompetencia("^(\\d{2})/(\\d{4})$");
    static const QRegularExpression reValor("^\\d{1,13}(\\.\\d{1,2})?$");
    const QRegularExpressionMatch m = reCompetencia.match(competencia);
    // listar ignores --tipo and --competencia; the other two subcommands need both in the stated
    // form.
    if (!lista && (!QRegularExpression("^[123]$").match(tipo).hasMatch() || !m.hasMatch())) {
        Erro() << "Informe --tipo 1, 2 ou 3 e --competencia mm/aaaa.\n" << uso;
        return 2;
    }
    // --remuneracao is required for incluir and refused elsewhere; the pattern allows up to 13
    // integer digits and at most two decimals, with '.' as separator.
    if (sub == "incluir" ? !reValor.match(remuneracao).hasMatch() : !remuneracao.isEmpty()) {
        Erro() << (sub == "incluir" ? "Informe --remuneracao com '.' e até duas casas (1234.56).\n"
                                    : "--remuneracao só se usa em incluir.\n")
               << uso;
        return 2;
    }
    const TChaveVinculo chave = escopo.chave;
    TComplementoSaldo c;
    c.DefinirChave(chave);
    if (!TNegocio::Existe(DBUtils(), "SELECT NU_PIS FROM SVADBG04_VINCULO_EMPREGATICIO WHERE " + chave.Condicao())) {
        Erro() << "Vínculo não encontrado: " << vinculo << "\n";
        return 1;
    }
    // Sums the bond's deposits in the database; with no complement the sum is null and the total
    // is 0.
    auto total = [&chave] {
        auto ds = DBUtils()->AbrirConsulta("SELECT " + Dinheiro::SqlSoma("VR_DEPOSITO") + " FROM SVADBG07_COMPLEMENTO_SALDO WHERE " +
                                           chave.Condicao());
        ds->First();
        return ds->Fields(0).IsNull() ? 0.0 : ds->Fields(0).AsFloat();
    };
    if (lista) {
        if (!c.ListarPorVinculo(chave)) {
            Erro() << TextoMensagem(c.CodigoMensagem().isEmpty() ? "0144" : c.CodigoMensagem()) << "\n";
            return 1;
        }
        Saida() << "tipo;competencia;remuneracao;deposito\n";
        for (c.Primeiro(); !c.Fim(); c.Proximo())
            if (!c.Complemento.trimmed().isEmpty())
                Saida() << c.Complemento.trimmed() << ";" << c.Mes << "/" << c.Ano << ";" << Valor2(c.Remuneracao)
                        << ";" << Valor2(c.Deposito) << "\n";
        Saida() << "TOTAL;" << Valor2(total()) << "\n";
        return 0;
    }
    // A closed bond, or one whose guide was loaded, keeps its complements.
    const int estado = c.Vinculo()->EstadoMovimento;
    // Only the list is allowed for a bond in state 2 or 3.
    if (estado == 2 || estado == 3) {
        Erro() << "Vínculo fechado ou com guia processada carregada: os complementos não podem ser alterados.\n";
        return 1;
    }
    c.Complemento = tipo;
    // Month and year are kept as matched text; the query below uses the month as a number, so "03"
    // becomes 3.
    c.Mes = m.captured(1);
    c.Ano = m.captured(2);
    // Message codes of complements carry a prefix of 42 plus the type: type 1 gives "43", 2 gives
    // "44", 3 gives "45".
    const QString prefixo = QString::number(42 + tipo.toInt());
    if (sub == "incluir") {
        c.Remuneracao = remuneracao.toDouble();
        // Both validations must pass before anything is written; a refusal is resolved with the
        // type's prefix.
        if (!c.ValidarNovoComplemento() || !c.ValidarNovaCompetencia()) {
            Erro() << TextoMensagem(prefixo + c.CodigoMensagem()) << "\n";
            return 1;
        }
        if (!c.IncluirCompetencia()) {
            Erro() << TextoMensagem(prefixo + c.CodigoMensagem(), competencia) << "\n";
            return 1;
        }
        Saida() << "tipo;competencia;remuneracao;deposito;total\n"
                << tipo << ";" << competencia << ";" << Valor2(c.Remuneracao) << ";" << Valor2(c.Deposito) << ";"
                << Valor2(total()) << "\n";
        return 0;
    }
    // The values put into this query were already matched by the patterns above, so they are
    // digits only.
    if (!TNegocio::Existe(DBUtils(), "SELECT NU_PIS FROM SVADBG07_COMPLEMENTO_SALDO WHERE " + chave.Condicao() +
                                         " AND NU_COMPLEMENTO = " + tipo + " AND AA_COMPETENCIA = " + c.Ano +
                                         " AND MM_COMPETENCIA = " + QString::number(c.Mes.toInt()))) {
        Erro() << "Competência não encontrada: " << competencia << " (tipo " << tipo << ")\n";
        return 1;
    }
    if (!c.ExcluirCompetencia()) {
        Erro() << TextoMensagem(prefixo + c.CodigoMensagem()) << "\n";
        return 1;
    }
    Saida() << "tipo;competencia;total\n" << tipo << ";" << competencia << ";" << Valor2(total()) << "\n";
    return 0;
}

// The user's answer to the pending name changes, as the tree's change node gives it.
int AlteracaoCadastralCli(TIbxUtils& bd, const QStringList& args) {
    const char* const uso = "uso: tolv-cli alteracao-cadastral listar\n"
                            "     tolv-cli alteracao-cadastral adotar|confirmar --vinculo CHAVE --conta NUMERO\n"
                            "     (CHAVE = TIPO:INSCRICAO:PIS:CATEGORIA:dd/mm/aaaa)\n";
    const QString sub = args.value(0);
    if (sub == "listar" && args.size() == 1) {
        TAlteracaoCadastral a;
        Saida() << "tipo;inscricao;pis;categoria;admissao;nome_cadastro;nome_operador;conta\n";
        // With no pending change, only the header prints and the exit is 0.
        if (!a.ListarPendentes()) return 0;
        for (a.Primeiro(); !a.Fim(); a.Proximo()) {
            const TChaveVinculo chave{a.TipoInscricao.toInt(), a.Inscricao.toLongLong(), a.PIS.toLongLong(),
                                      a.Categoria.toInt(), a.Admissao};
            TTrabalhador t;
            // The registry name of the PIS, or an empty field when the worker is not found.
            const QString nome = t.CarregarPorPIS(chave.pis) ? t.Nome.trimmed() : QString();
            Saida() << chave.tipoInscricao << ";" << chave.inscricao << ";"
                    << QString::number(chave.pis).rightJustified(11, '0') << ";" << chave.categoria << ";"
                    << DataTexto(chave.admissao) << ";" << nome << ";"
                    << TAlteracaoCadastral::NomeOperador(chave, a.EmpregadoNovra) << ";" << a.EmpregadoNovra.trimmed()
                    << "\n";
        }
        return 0;
    }
    // Both answers need exactly --vinculo CHAVE --conta NUMERO, in that order, with a non-blank
    // account.
    if ((sub != "adotar" && sub != "confirmar") || args.size() != 5 || args.at(1) != "--vinculo" ||
        args.at(3) != "--conta" || args.at(4).trimmed().isEmpty()) {
        Erro() << uso;
        return 2;
    }
    TEscopoMovimento escopo;
    if (!LerEscopo({"--vinculo", args.at(2)}, escopo) || escopo.tipo != TEscopoMovimento::Vinculo) {
        Erro() << "Vínculo inválido: " << args.at(2) << "\n" << uso;
        return 2;
    }
    const TChaveVinculo chave = escopo.chave;
    const QString conta = args.at(4).trimmed();
    QString nome = TAlteracaoCadastral::NomeOperador(chave, conta);
    // An account with no operator name, or with no pending name change for this bond, is refused
    // before any transaction starts.
    if (nome.isEmpty() ||
        !TNegocio::Existe(&bd, "SELECT NU_PIS FROM SVADBG05_ALTERACAO_CADASTRAL WHERE " + chave.Condicao() +
                                   " AND NU_TIPO_ALTERACAO = " + QString::number(TAlteracaoCadastral::ALTERACAO_NOME) +
                                   " AND IC_CONFIRMACAO = 'N' AND NU_EMPREGADO_NOVRA_ALT_CDSTL = " +
                                   TUtilitarios::SqlCitado(conta))) {
        Erro() << "Alteração cadastral pendente não encontrada: vínculo " << args.at(2) << ", conta " << conta << "\n";
        return 1;
    }
    const bool adota = sub == "adotar";
    QString codigo;
    try {
        TTransacaoPropria transacao(&bd);
        transacao.Iniciar();
        // Adopting answers 'N' and confirming answers 'S'; a refusal undoes the transaction and
        // prints the code with the "99" prefix. Business errors exit with 1; other exceptions
        // reach main, which undoes the open work.
        if (!TAlteracaoCadastral::Responder(chave, adota ? QChar('N') : QChar('S'), nome, codigo)) {
            transacao.Desfazer();
            Erro() << TextoMensagem("99" + codigo) << "\n";
            return 1;
        }
        transacao.Confirmar();
    } catch (const ENegocio& e) {
        Erro() << e.what() << "\n";
        return 1;
    }
    if (adota) Saida() << "pis;nome\n" << QString::number(chave.pis).rightJustified(11, '0') << ";" << nome << "\n";
    else Saida() << "pis;conta;confirmacao\n" << QString::number(chave.pis).rightJustified(11, '0') << ";" << conta
                 << ";S\n";
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    // Reports draw text (fonts need the graphical application object); the
    // command line never shows a window, so it draws offscreen.
    bool desenha = false;
    // Every argument is scanned, so "relatorio" or "guias imprimir" anywhere on the line asks for
    // the graphical application object.
    for (int i = 1; i < argc; ++i)
        desenha = desenha || qstrcmp(argv[i], "relatorio") == 0 ||
                  (qstrcmp(argv[i], "guias") == 0 && i + 1 < argc && qstrcmp(argv[i + 1], "imprimir") == 0);
    // The offscreen platform is chosen only when the user has not set one.
    if (desenha && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> aplicacao;
    if (desenha) aplicacao = std::make_unique<QGuiApplication>(argc, argv);
    else aplicacao = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication& app = *aplicacao;
    ConfigurarIdioma();
    QStringList args = app.arguments().mid(1);
    QString pasta;
    // --pasta is honoured only as the first option.
    if (args.size() >= 2 && args.first() == "--pasta") {
        pasta = args.at(1);
        args = args.mid(2);
    }
    if (args.isEmpty() || args.first() == "--help" || args.first() == "-h" || args.first() == "ajuda") {
        Saida() << QString::fromUtf8(AJUDA).replace(QStringLiteral("%RELATORIOS%"), UsoRelatorios());
        // No arguments is a usage error (2); asking for help is a success (0).
        return args.isEmpty() ? 2 : 0;
    }
    // The runtime folder of the executable, or the user's own folders when
    // installed; --pasta names a program folder of its own (MIRZ.ini and BD/).
    QString erroPasta;
    // An empty folder means the program folder could not be prepared; the reason is printed and
    // the exit is 1.
    const QString pastaPrograma = PrepararPastaPrograma(QCoreApplication::applicationDirPath(), &erroPasta);
    if (pastaPrograma.isEmpty()) {
        Erro() << erroPasta << "\n";
        return 1;
    }
    ConfigurarRaizFirebird(pastaPrograma);
    // The user's folders get the exchange folders the window would make.
    if (!PastaModelos(QCoreApplication::applicationDirPath()).isEmpty()) CriarPastasTroca(pastaPrograma);
    // Without --pasta the program folder is the working folder; with it, the configuration path is
    // cleared before the given folder is set.
    if (pasta.isEmpty()) pasta = pastaPrograma;
    else DefinirCaminhoConfiguracao(QString());
    DefinirPastaAplicacao(pasta);
    const QString comando = args.takeFirst();
    // These help texts are answered before the database is opened.
    if (comando == "movimento" && args.value(0) == "--help") {
        Saida() << QString::fromUtf8(AJUDA_MOVIMENTO);
        return 0;
    }
    if (comando == "complemento" && args.value(0) == "--help") {
        Saida() << QString::fromUtf8(AJUDA_COMPLEMENTO);
        return 0;
    }
    // Every command takes the opened database and the arguments left after the command name.
    const std::map<QString, std::function<int(TIbxUtils&, const QStringList&)>> comandos = {
        {"consultar", Consultar},
        {"importar-folha", ImportarFolhaCli},
        {"carregar-ocorrencias", CarregarOcorrenciasCli},
        {"carregar-reenvios", CarregarReenviosCli},
        {"calcular", Calcular},
        {"movimento", MovimentoCli},
        {"fechar", FecharCli},
        {"carregar-guias", CarregarGuiasCli},
        {"protocolo", ProtocoloCli},
        {"salvar-arquivo", SalvarArquivoCli},
        {"relatorio", Relatorio},
        {"backup", BackupCli},
        {"restaurar", RestaurarCli},
        {"carregar-saldos", CarregarSaldosCli},
        {"solicitar-saldo", SolicitarSaldoCli},
        {"solicitar-reenvio", SolicitarReenvioCli},
        {"importar-indices", ImportarIndicesCli},
        {"gerar-arquivo-indices", GerarArquivoIndicesCli},
        {"baixar-instituicoes", BaixarInstituicoesCli},
        {"guias", GuiasCli},
        {"complemento", ComplementoCli},
        {"alteracao-cadastral", AlteracaoCadastralCli},
    };
    auto it = comandos.find(comando);
    // An unknown command exits with 2 and the full help before the database is opened.
    if (it == comandos.end()) {
        Erro() << "Comando desconhecido: " << comando << "\n\n"
               << QString::fromUtf8(AJUDA).replace(QStringLiteral("%RELATORIOS%"), UsoRelatorios());
        return 2;
    }
    // SIGINT and SIGTERM are noted from here on; the engine's own handlers, set
    // when the database is opened, are replaced again right after it.
    InstalarTratamentoSinais();
    TIbxUtils bd;
    if (!Abrir(bd)) return 1;
    InstalarTratamentoSinais();
    int r = 1;
    // The commit counter before the command lets the signal report tell whether anything was
    // stored.
    const long gravadasAntes = Gravacoes();
    try {
        // The watcher lives only while the command runs; leaving the try block stops its thread
        // before the signal is reported.
        TVigiaSinal vigia(bd);
        // A signal noted while the database was opening skips the command, leaving r at 1.
        if (!SinalRecebido()) r = it->second(bd, args);
    } catch (const std::exception& e) {
        // Exceptions that leave a command undo any work left open; their text is hidden when a
        // signal caused them.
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
        // What is said is what the database holds: a job that stored its work
        // and ran to its end, the signal coming during or after its last commit,
        // is done; otherwise the unit of work under way was rolled back (and
        // units committed before it stay).
        if (r == 0 && !TrabalhoInterrompido() && Gravacoes() > gravadasAntes) {
            Erro() << NomeSinal(sinal) << " recebido durante a gravação: o trabalho foi concluído e gravado.\n";
        } else {
            Erro() << "Interrompido por " << NomeSinal(sinal) << ": o trabalho em andamento foi desfeito; "
                   << (Gravacoes() > gravadasAntes ? "o que já tinha sido concluído antes continua gravado.\n"
                                                   : "nada foi gravado.\n");
            // An interrupted run exits with the signal's own code instead of the command's.
            r = CodigoSaidaSinal(sinal);
        }
    }
    // The global database is unregistered before disconnecting; a failure to disconnect does not
    // change the exit code.
    DefinirDBUtils(nullptr);
    try {
        bd.Desconectar();
    } catch (...) {
    }
    return r;
}
