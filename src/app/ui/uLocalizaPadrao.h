#pragma once
// Small filter dialogs: they collect one search key and return it as a tagged
// text ("INSCRICAO-...", "RAZAO-...", "PIS/PASEP-...", "NOME-...",
// "PROTOCOLO-...") to the consultation or report that opened them.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QGridLayout;

class TfrmLocalizaPadrao : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLocalizaPadrao(QWidget* pai = nullptr);

    QLineEdit* edtInscricao;
    QLineEdit* edtNome;
    QLineEdit* edtPIS = nullptr;        // TfrmLocalizaEmpresa, TfrmLocalizaProtocolo
    QLineEdit* medProtocolo = nullptr;  // TfrmLocalizaProtocolo
    QPushButton* btnLocalizar;
    QPushButton* btnFechar;

    // True when the dialog was closed by "&Localizar".
    bool Pesquisar() const { return FPesquisar; }
    // The tagged text of the first non-empty box; empty when closed without a search.
    QString TextoBusca() const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    virtual QString RotuloInscricao() const;
    virtual QString RotuloNome() const;
    QLineEdit* NovaCaixa(const QString& rotulo, const QString& nome, int linha);
    void AtualizarBotoes();

    QGridLayout* FGrade;
    bool FPesquisar = false;
};

// Companies: one, two or three boxes (inscription, name, PIS).
class TfrmLocalizaEmpresa : public TfrmLocalizaPadrao {
    Q_OBJECT
public:
    explicit TfrmLocalizaEmpresa(int caixas = 2, QWidget* pai = nullptr);
};

// Workers: the inscription box holds the PIS.
class TfrmLocalizaTrabalhador : public TfrmLocalizaPadrao {
    Q_OBJECT
public:
    explicit TfrmLocalizaTrabalhador(QWidget* pai = nullptr);

protected:
    QString RotuloInscricao() const override;
    QString RotuloNome() const override;
};

// Protocols: the protocol box with two or three more rows.
class TfrmLocalizaProtocolo : public TfrmLocalizaPadrao {
    Q_OBJECT
public:
    explicit TfrmLocalizaProtocolo(int caixas = 3, QWidget* pai = nullptr);
    static QString MascaraProtocolo() { return QStringLiteral("nnnnnnnn.nnnnnnnn.nnnnnnnn.nnnnnnnn; "); }
};
