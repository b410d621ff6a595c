#pragma once
// The Bematech printers with a journal memory (MFD): their own serial and firmware queries,
// the authentication, the simplified readings, the MFD mirrors, the counters of reports,
// credit vouchers and coupons, the last document's date and time, and the Sintegra file the
// printer writes itself. The thermal models refine it: TBemaTH2000 sells through the
// department function and cannot authenticate; TBemaTH6000 also prints cheques.
#include "devices/bematech/classBematech.h"

class TBemaMP25 : public TBematech {
public:
    TBemaMP25();

    void RetornaNumeroSerie(QString& texto) override;
    void RetornaVersaoFirmware(QString& texto) override;
    bool Autentica(double valor) override;

    std::unique_ptr<QStringList> LeituraSimplificadaDataArquivo(const QDate& dataInicial,
                                                                const QDate& dataFinal) override;
    void LeituraSimplificadaData(const QDate& dataInicial, const QDate& dataFinal) override;
    std::unique_ptr<QStringList> LeituraSimplificadaReducaoArquivo(const QString& reducaoInicial,
                                                                   const QString& reducaoFinal) override;
    void LeituraSimplificadaReducao(const QString& reducaoInicial, const QString& reducaoFinal) override;
    bool GeraEspelhoMFDData(const QString& arquivo, const QDate& dataInicial, const QDate& dataFinal) override;
    bool GeraEspelhoMFDCOO(const QString& arquivo, const QString& cooInicial, const QString& cooFinal) override;

    // Raise ErroConversao naming the reply when it is not a number.
    int RetornaGRG() override;
    int RetornaCDC() override;
    int RetornaCCF() override;
    QDate RetornaDataUltimoDocumento() override; // null when unreadable
    void RetornaHoraUltimoDocumento(QString& texto) override;

    bool GeraSintegra(int mes, const QString& ano) override;
};

class TBemaTH2000 : public TBemaMP25 {
public:
    TBemaTH2000();
    bool VendeItem() override;
};

class TBemaTH6000 : public TBemaTH2000 {
public:
    TBemaTH6000();
    bool ImprimeCheque(const QString& banco, double valor, const QDate& data, const QString& mensagem,
                       const QString& favorecido, const QString& cidade) override;
};
