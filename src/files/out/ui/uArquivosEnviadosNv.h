#pragma once
// "Consulta de Arquivos Gerados para Envio à NOVRA": the register of the files
// generated for the operator (termination files, resend and balance requests),
// the companies of the selected entry, deleting an entry with its guides and
// registering the secure channel's receipt of a sent file.
#include <QDialog>
#include <QString>
#include <functional>

class QPushButton;
class QTabWidget;
class QTableWidget;

class TfrmArquivosEnviadosNv : public QDialog {
    Q_OBJECT
public:
    explicit TfrmArquivosEnviadosNv(QWidget* pai = nullptr);

    QTabWidget* pgcArquivos;
    QTableWidget* grdArquivos;
    QTableWidget* grdEmpresas;
    QPushButton* btnExcluir;
    QPushButton* btnProtocolo;
    QPushButton* btnFechar;

    // Reloads the entries; false (AE0310 shown) when there is none.
    bool Carregar();
    // The identifier of the selected entry (empty when none).
    QString Selecionado() const;
    void Excluir();
    void RegistrarProtocolo();
    // Tests replace the receipt's open dialog.
    static void DefinirEscolhaRecibo(std::function<QString(QWidget*)> f);

private:
    void MostrarDetalhes();
};

// Opens the consultation (modal).
void ConsultarArquivosEnviados(QWidget* pai);
