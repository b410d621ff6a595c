#pragma once
// The whole till in process on a demo base folder switched to the Bematech printer over the
// stand-in library and the simulated printer: the real sale screen, the embedded demo
// database and the real item-sale thread, moved only by keys and the modal-dialog driver.
// The till's clock and the printer's stand still at the same moment, so the paper and the
// export file come out the same on every run. Every wait is bounded.
#include "data/firebird/Conexao.h"
#include "harness/BaseFolder.h"
#include "harness/FixedClock.h"
#include "harness/MessageScript.h"
#include "standins/simecf/EstadoEcf.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QProcess>
#include <QtCore/QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

class ModalDriver;
class TConexaoSql;
class TFPdvEnc;
class TFPdvFisc;
class TFSenha;
namespace sql::teste {
class ServidorPrivado;
}

namespace e2e {

inline const QDateTime kAgora(QDate(2024, 3, 15), QTime(10, 0));
// The demo's credit network.
inline const QString kRede = QStringLiteral("0001");
// Forced writes on a loaded machine can take seconds per commit.
constexpr int kEsperaMs = 30000;

// One row of a query on the till's database, column name to value.
using Linha = QMap<QString, QString>;

// The installation's part on a demo base folder: the printer named by its maker and model
// as the printer table knows them, the printer's serial and grand total stored as the till
// keeps them (the demo folder already names the rates by their index in the printer's
// table).
void TrocaParaImpressora(const TempBaseFolder& pasta, const simecf::Estado& e, const QString& marca,
                         const QString& modelo);
// ... the Bematech MP20-FI II.
void TrocaParaBematech(const TempBaseFolder& pasta, const simecf::Estado& e);
// [TEF] switched to the dial manager, whose folders are made under drives/c/TEF_DIAL, and
// the demo's credit network answered by it: in the folder's embedded database, or in `banco`.
void TrocaParaTefDiscado(const TempBaseFolder& pasta, TConexaoSql* banco = nullptr);
// The demo operator's code and password typed into the login.
void Login(TFSenha* senha);
// ... another operator's code with the demo password.
void LoginCom(TFSenha* senha, const QString& codigo);
// Keys for the sale screen, wherever it runs (in this process or in a child).
void VendeCodigo(const QString& codigo);
bool EsperaItensVendidos(int n);
QString InformacaoDe(TFPdvFisc* pdv);
// The coupon's lines on the paper from its title to its change line `troco`; all of
// `papel` when either is missing, so a failed comparison shows the whole paper.
inline QStringList LinhasCupom(const QStringList& papel, const QString& troco)
{
    const qsizetype inicio = papel.indexOf(QStringLiteral("CUPOM FISCAL"));
    const qsizetype fim = papel.indexOf(troco);
    return inicio < 0 || fim < inicio ? papel : papel.mid(inicio, fim - inicio + 1);
}
// The paper's lines of the voucher a card left, from its title: 4 lines, none when none.
inline QStringList ComprovanteTef(const QStringList& papel)
{
    const qsizetype inicio = papel.indexOf(QStringLiteral("COMPROVANTE TEF"));
    return inicio < 0 ? QStringList() : papel.mid(inicio, 4);
}
// F1 on the sale screen; in the fuel room, every pending fuelling picked (Ctrl+T) and F1
// again, which leaves the room to sell them.
void VendeTodosPelaSala();
// Cash typed into the closing screen's cash box, then Enter.
void DigitaDinheiro(TFPdvEnc* tela, const QString& dinheiro);
bool EncerraComDinheiro(TFPdvFisc* pdv, const QString& dinheiro);
// The closing screen's step of a driver: `antes` acts on the screen (the dialogs it opens
// are the driver's next steps), then the cash is typed and F12 pressed; a screen still
// open goes to `aberta`.
void EsperaEncerramento(ModalDriver& driver, const QString& dinheiro, QString& aberta,
                        const std::function<void(TFPdvEnc*)>& antes = {});
// The simulated printer holds `comando` once (`efeito`: "segura" before it runs,
// "seguraDepois" after it ran) while the object lives; `corta` acts, on a thread of its own,
// once it is held, then the printer goes on and `depois` acts on that thread.
class ImpressoraRetida {
public:
    ImpressoraRetida(const char* comando, const char* efeito, std::function<void()> corta,
                     std::function<void()> depois = {});
    ~ImpressoraRetida();
    ImpressoraRetida(const ImpressoraRetida&) = delete;
    ImpressoraRetida& operator=(const ImpressoraRetida&) = delete;

private:
    std::thread corte_;
};
// While the object lives, `corta` acts once on the connection `con`, right before the commit of
// an item's step (after the item's last statement): the printer has taken the item, and the
// commit is what meets the cut. The hooks run on the item thread; the test reads on its own.
class CorteNaConfirmacaoDoItem {
public:
    CorteNaConfirmacaoDoItem(TConexaoSql& con, std::function<void()> corta);
    ~CorteNaConfirmacaoDoItem();
    CorteNaConfirmacaoDoItem(const CorteNaConfirmacaoDoItem&) = delete;
    CorteNaConfirmacaoDoItem& operator=(const CorteNaConfirmacaoDoItem&) = delete;
    bool Cortado() const { return cortado_; }

private:
    TConexaoSql& con_;
    std::function<void()> corta_;
    std::atomic<bool> armado_ = false;
    std::atomic<bool> cortado_ = false;
};
// F11, then cash and F12 while the printer holds its close (`efeito`: "segura" before it
// runs, "seguraDepois" after it ran); `corta` acts, on a thread of its own, while it is held.
// `antes` acts on the closing screen before the cash is typed.
void FechaComImpressoraRetida(const char* efeito, const std::function<void()>& corta,
                              const std::function<void(TFPdvEnc*)>& antes = {});
// ... paid with the demo's card network through F8: the card's approval closes the sale.
void FechaNoCartaoComImpressoraRetida(const char* efeito, const std::function<void()>& corta);
// Every step of the driver acted and none was left open (`aberta` names the one that was);
// then the till is free again, its status line showing `status`.
bool AgiuELiberou(ModalDriver& driver, const QString& aberta, TFPdvFisc* pdv,
                  const QString& status = QStringLiteral("Caixa Livre!"));
// The functions menu's step of a driver: `botao` pressed by keys, the menu then closed by
// the function, or by Esc when `fechaComEsc` (a function that leaves the menu open); what
// stayed open or was not offered goes to `aberto`. The dialogs the function opens are the
// driver's next steps.
void EsperaBotaoMenu(ModalDriver& driver, const QString& botao, QString& aberto, bool fechaComEsc = false);
// A cash operation of the functions menu: its button and the amount typed.
struct OperacaoCaixa {
    const char* botao;
    const char* valor;
};
// The functions menu's steps of a driver for cash operations: `antes` acts with the menu open,
// each button is pressed by keys and its dialog takes the amount and F4, `depois` acts, and
// Esc closes the menu, which a cash operation leaves open. What stayed open goes to `abertos`.
void EsperaOperacoesCaixa(ModalDriver& driver, const QList<OperacaoCaixa>& operacoes, QStringList& abertos,
                          const std::function<void()>& antes = {}, const std::function<void()>& depois = {});
// The closing screen's F8 and the card dialog's network typed, then F4: the driver's steps
// for a card payment; what stayed open goes to `aberta`. The dialogs the network's
// transaction opens are the driver's next steps.
void EsperaPagamentoCartao(ModalDriver& driver, const QString& rede, QString& aberta);
// The settlement's steps of a driver, after the menu's "&Liquidação": in the consultation the
// customer's code typed, "&OK", every row marked, "Li&quidar"; in the settlement F3 with the
// cash typed, then F12.
void EsperaLiquidacao(ModalDriver& driver, const QString& cliente, const QString& dinheiro);
// ... in the settlement F8, and in the card dialog the network typed and F4: the card pays it
// all, and the settlement goes on by itself once the manager approves.
void EsperaLiquidacaoCartao(ModalDriver& driver, const QString& cliente, const QString& rede);
// F12 on the free sale screen, once it is active again: the functions menu opens.
bool AbreMenuFuncoes(TFPdvFisc* pdv);
// F12 on the free sale screen opens the functions menu; its "last coupon" button is pressed
// by keys. The confirmation goes to whatever answers the messages. Waits for the till to
// be free again.
bool CancelaPeloMenu(TFPdvFisc* pdv);
// The sale screen the program shows; none before it is shown.
TFPdvFisc* TelaVenda();
// The program whole, run by a child process: the demo operator logs in; once the program waits
// for the operator with the sale screen enabled (showing its idle status when `exigeCaixaLivre`:
// "Caixa Livre!", or the fiscal day that takes no sales, as after the day's Z),
// nothing modal open and the first sale prepared (the printer's payment forms read), `cena`
// runs on the sale screen and then the program is ended by a SIGTERM, unless `cena` ended it
// itself (the Z reduction does). The screen is disabled
// from the login's close until the start-up's checks end, and the steps that let events run
// while they talk to the printer do not block, so no key arrives mid-start-up. The program's
// result. `operador` is the code typed at the login (the demo's by default).
int ExecutaProgramaFilho(bool exigeCaixaLivre, const std::function<void(TFPdvFisc*)>& cena,
                         const QString& operador = QStringLiteral("00001"));
// A connection of the caller's own to the base folder's database.
std::unique_ptr<TConexaoSql> ConexaoEm(const TempBaseFolder& pasta);
// Rows of a query on the base folder's database, over a connection of the caller's own.
QList<Linha> ConsultaEm(const TempBaseFolder& pasta, const QString& sql);
// ... over a connection the caller holds (a server's database).
QList<Linha> ConsultaEm(TConexaoSql& con, const QString& sql);
// Cents of an amount as the database answers it in text ("23.79" or "23,79").
inline qint64 Centavos(const QString& texto)
{
    return qRound64(QString(texto).replace(u',', u'.').toDouble() * 100);
}
// The named columns of each row, joined by spaces: one string per row.
QStringList Colunas(const QList<Linha>& linhas, const QStringList& nomes);
// The grand total the folder's VorpaneECF.Ini holds, decoded.
QString GTGuardadoEm(const TempBaseFolder& pasta);

// A till run as a child process of the test program, on a base folder of its own.
struct CaixaFilha {
    QString pdv;
    TempBaseFolder pasta;
    QProcess processo;
    QByteArray saida;
};
// A demo base folder, its own PDV number and printer (serial of its own), its work
// connection the server's database.
void PreparaCaixaServidor(const TempBaseFolder& pasta, const QString& pdv, const sql::ParametrosConexao& servidor);
// This test program started again as the till of `caixa`, running only the test `filtro`
// names, offscreen, with `variavel` set to `valor` (the child's cue that it is one).
void IniciaCaixaFilha(CaixaFilha& caixa, const QString& filtro, const char* variavel, const QString& valor);
// Waits until every till printed `marca` or ended.
bool EsperaTodas(CaixaFilha* caixas, int n, const char* marca, int ms);
// What a till told is its own verdict; its orderly end after SIGTERM is given `ms` only,
// then it is killed. Reads what is left of its output.
void EsperaFimDaCaixa(CaixaFilha& caixa, int ms);
// A till started as a child (`filho`) waited for, `ms` at the most, until its sale screen is
// free (it prints "LIVRE"), then killed there: what it printed in `saida`, and the messages it
// showed (its "MENSAGEM " lines). False when it ended or ran out of time first.
bool AteCaixaLivre(QProcess& filho, int ms, QByteArray& saida, QStringList& mensagens);
// ... until the simulated printer whose state is `estado` holds a command (its hold file
// exists), then killed there; the hold file goes. False when it ended or ran out of time first.
bool AteImpressoraSegurar(QProcess& filho, const QString& estado, int ms);

class CaixaTeclas {
public:
    CaixaTeclas();
    ~CaixaTeclas();
    CaixaTeclas(const CaixaTeclas&) = delete;
    CaixaTeclas& operator=(const CaixaTeclas&) = delete;

    // Logs the operator in and waits for "Caixa Livre!" (or the idle status `livre` the
    // printer's day gives) with the code box focused. `depoisDoLogin` adds the driver's
    // steps for what the start opens after the login.
    void Abre(const QString& livre = QStringLiteral("Caixa Livre!"),
              const std::function<void(ModalDriver&)>& depoisDoLogin = {});
    // The till ended as the program ends (its screen closed, every process-wide object
    // freed) and the till's and the printer's clocks moved to `agora`: Abre starts it again,
    // as on another day.
    void Fecha(const QDateTime& agora);
    // The till's and the printer's clocks moved on together by `ms`, as time passes in a
    // shop (a driver's pause runs through this in place of a real wait).
    void AvancaRelogios(int ms);
    // From then on the till's clock is the printer's, which runs on while the printer takes
    // its time over each command (RelogioEcf::segundosPorComando).
    void RelogioSegueImpressora();
    // Types into the focused control, then Enter.
    static void Digita(const QString& texto);
    // A product code, then Enter on the item discount the demo settings ask for.
    void Vende(const QString& codigo) const;
    // The operator's keys for an item, code, Enter, Enter, when the first Enter brings a
    // message in the real message dialog, on which Enter does nothing: the second Enter goes
    // to it, then F4 closes it. The message's text.
    static QString VendeComAviso(const QString& codigo);
    // Waits until the screen has committed `n` items of the open coupon.
    bool EsperaItens(int n) const;
    // F11, cash typed into the closing screen, F12; waits for the till to be free again.
    bool Encerra(const QString& dinheiro);
    // F11, then the card paid through F8 with the demo's network; `maisPassos` adds the
    // driver's steps for what the closing opens after the card. Waits for the till to be
    // free again.
    bool PagaNoCartao(const std::function<void(ModalDriver&)>& maisPassos = {});
    // Beans by bar code, 3 x coffee typed with the quantity first, 1,500 kg of cheese by a
    // scale label: 137,04 in all.
    void VendeTresItens() const;
    // The last coupon cancelled through the functions menu, the confirmation answered yes.
    bool CancelaUltimoCupom();
    // The day's Z through the functions menu, its warning answered yes; the register file's
    // message must match `arquivo` (the printer register of the folder decides which it is).
    void ReducaoZ(const QString& arquivo = QStringLiteral("^Arquivos Gerados na pasta"));
    // ... the button pressed by keys, every message it shows one the caller expects, in order.
    void PedeReducaoZ();

    QString Informacao() const;
    QString PastaExportacao() const { return pasta.Path(QStringLiteral("exporta")); }

    simecf::Estado Impressora() const;
    void AlteraImpressora(const std::function<void(simecf::Estado&)>& f) const;
    // The grand total VorpaneECF.Ini holds, decoded.
    QString GTGuardado() const;
    // Rows of a query on a connection of the test's own.
    QList<Linha> Consulta(const QString& sql) const;

    // What the sim was asked, for a failure's message.
    QString Chamadas(int ultimas = 15) const;
    // The status line, the last calls and the messages shown.
    std::string Diagnostico() const;

    MessageScript mensagens;
    TempBaseFolder pasta;
    QString codigoOperador = QStringLiteral("00001"); // what Abre types into the login
    std::unique_ptr<TFPdvFisc> pdv;

private:
    void Termina();

    FixedClockGuard relogio_{kAgora};
};

// The README's printer switch typed as it stands ("--elgin"), on the till's folder (the till
// not yet started), with the script's further switches `mais` ("--servidor", a folder).
void TrocaPeloLeiame(CaixaTeclas& caixa, const char* opcao, const QStringList& mais = {});

// One coffee (000010) sold on the open till and its coupon closed with 50,00 in cash.
void VendeUmCafe(CaixaTeclas& caixa);

// The demo database made on the private server `servidor` (its parameters in `p`) and
// `caixa` opened on it as till 01.
void AbreCaixaNoServidor(const sql::teste::ServidorPrivado& servidor, CaixaTeclas& caixa, sql::ParametrosConexao& p,
                         const std::function<void()>& antesDeAbrir = {});

} // namespace e2e
