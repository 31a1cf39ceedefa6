#pragma once
// Window services shared by the screens: lists filled from a query, the hint
// window, the digits-only key filter and the advance to the next field.
#include <QChar>
#include <QPoint>
#include <QString>

class QComboBox;
class QKeyEvent;
class QTableView;

// Fills the list from the first column of the query (trimmed, except for the
// list named "cmbCBO"); a second column, when present, is kept as the item's
// integer data. With vazioPrimeiro an empty item comes first when the query
// returned rows; with todosPrimeiro "Todos" comes first when it returned more
// than one (the empty item, when asked too, stays above it). When the query
// returned one row, that item is selected.
void PreencherCombo(QComboBox* combo, const QString& sql, bool vazioPrimeiro = false, bool todosPrimeiro = false);
// As PreencherCombo, each text left-padded with "0" to the width.
void PreencherComboZeros(QComboBox* combo, const QString& sql, int largura);

// A hint window with the text beside the point (global coordinates), 10 pixels
// right and down, at most 100 pixels wide. EsconderDica hides and releases it.
void MostrarDica(const QString& texto, const QPoint& ponto);
void EsconderDica();

// Keeps digits, backspace and tab; any other character becomes none (a null QChar).
QChar FiltrarTecla(QChar tecla);
// For a key press handler: true when the key must be swallowed (it would type
// a character that is not a digit). Navigation and editing keys pass.
bool FiltrarTecla(QKeyEvent* evento);

// Called from a key press, before the key is handled: when the focused control
// will be full after this key, the focus moves on to the next control of the
// active window once the key has been handled. Rules: a plain or masked line
// edit one character short of its maximum length, unless the key is
// backspace; a date box or the program's masked box (widgets whose property
// "tipoCampo" is "data" or "mascara") one character short, any key; a
// drop-down list always; a currency box (property "tipoCampo" = "moeda")
// three characters short.
void AvancarCampo(int tecla);

// Grid columns sized to their formatted content: the column is wide enough
// for the sample text (a formatted CNPJ, PIS, date or the largest amount) and
// for its header title with the sort arrow, and keeps that width; the column
// elastica (-1: none) takes the spare width instead of the last one.
void LarguraColuna(QTableView* grade, int coluna, const QString& amostra);
void ColunaElastica(QTableView* grade, int elastica);
// Samples of the formatted keys.
inline const char* const AMOSTRA_CNPJ = "00.000.000/0000-00";
inline const char* const AMOSTRA_PIS = "000.00000.00-0";
inline const char* const AMOSTRA_DATA = "00/00/0000";
inline const char* const AMOSTRA_VALOR = "000.000.000,00";
