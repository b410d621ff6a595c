#pragma once
// The page index of the last text report: one line per printed line, so its pages can be
// found and printed again. A file that cannot be created disables the index.
#include <QtCore/QFile>
#include <QtCore/QString>

class TFilePage {
public:
    void SetArquivo(const QString& nome) { nome_ = nome; }
    const QString& Arquivo() const { return nome_; }
    // Deletes an old file and creates a new one; False (and disabled) when it cannot.
    bool Abre();
    void RegistraLinha(int pagina, int linha, const QString& texto);
    void FechaPagina();
    void Encerra();
    void Apaga();
    void SetDesativado(bool desativado) { desativado_ = desativado; }
    bool Desativado() const { return desativado_; }

private:
    void Escreve(const QString& linha);

    QFile arquivo_;
    QString nome_;
    bool desativado_ = false;
    int ultimaPagina_ = 0;
    int ultimaLinha_ = 0;
};
