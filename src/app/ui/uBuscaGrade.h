#pragma once
// The "Localizar" of the consultation windows with grids of companies and
// workers: the filter dialog asked, its answer split, a row looked up and shown.
#include <QString>
#include <QStringList>
#include <functional>

class QTableWidget;
class QWidget;

// The question that stands in for the filter dialogs (tests script it): the
// parent and the dialog's title in, the tagged text out.
using TPerguntaBusca = std::function<QString(QWidget*, const QString&)>;

// Asks what to look for: the company filter dialog (in its mode) or the worker
// one, or the scripted question when set. Splits the answer "LABEL-value" into
// the label with its dash and the trimmed value; false when nothing was asked.
bool PedirBusca(QWidget* pai, bool empresa, int modoEmpresa, const TPerguntaBusca& pergunta, QString* rotulo,
                QString* valor);

// The first row whose text in colunaExata is one of exatos (tried in order),
// else the first whose text in colunaParte holds parte (any case); -1 when none.
int ProcurarLinha(const QTableWidget* g, int colunaExata, const QStringList& exatos, int colunaParte,
                  const QString& parte);

// Makes row r the only selected one, its cell of that column current and in view.
void SelecionarLinha(QTableWidget* g, int r, int coluna = 0);
