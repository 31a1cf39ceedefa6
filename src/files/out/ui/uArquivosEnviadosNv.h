#pragma once
// "Consulta de Arquivos Gerados para Envio à NOVRA": the register of the files
// generated for the operator (termination files, resend and balance requests),
// the companies of the selected entry, deleting an entry with its guides and
// sealing a termination file again, finding entries by protocol, inscription
// or PIS, and registering the secure channel's receipt of a sent file.
#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;

class TfrmArquivosEnviadosNv : public QDialog {
    Q_OBJECT
public:
    explicit TfrmArquivosEnviadosNv(QWidget* pai = nullptr);

    QTabWidget* pgcArquivos;
    QTableWidget* grdArquivos;
    // Page "Detalhes": the entry's file, generation moment, protocol and
    // payment date over the pages of its companies and of the selected
    // company's workers.
    QWidget* tshDetalhes;
    QLabel* lblArquivo;
    QLabel* lblGeracao;
    QLabel* lblProtocolo;
    QLabel* lblRecolhimento;
    QTabWidget* pgcDetalhes;
    QTableWidget* grdEmpresas;
    QTableWidget* grdTrabalhadores;
    QPushButton* btnSalvar;
    QPushButton* btnImprimir;
    QPushButton* btnLocalizar;
    QPushButton* btnExcluir;
    QPushButton* btnProtocolo;
    QPushButton* btnFechar;

    // Reloads the entries; false (AE0310 shown) when there is none.
    bool Carregar();
    // The identifier of the selected entry (empty when none).
    QString Selecionado() const;
    // The type (3, 6, 7, 9) of the selected entry; 0 when none.
    int TipoSelecionado() const;
    void Excluir();
    // Seals the selected termination file again into a place the user chooses.
    void SalvarArquivo();
    // Finds entries by protocol, inscription or PIS (filter dialog).
    void Localizar();
    void RegistrarProtocolo();
    // The report of the selected entry's type; from the details page only the
    // selected companies, in the grid's order.
    void Imprimir();
    // Tests replace the receipt's open dialog.
    static void DefinirEscolhaRecibo(std::function<QString(QWidget*)> f);

private:
    void MostrarDetalhes();
    void MostrarTrabalhadores();
    void AtualizarBotoes();
};

// Opens the consultation (modal).
void ConsultarArquivosEnviados(QWidget* pai);
