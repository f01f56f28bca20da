#include "devserver/Certificates.h"

#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/testing/Files.h"

using devserver::Certificates;

namespace {

std::string Read(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

unsigned Mode(const std::filesystem::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
  return st.st_mode & 0777;
}

std::unique_ptr<X509, decltype(&X509_free)> LoadCert(const std::filesystem::path& p) {
  FILE* f = std::fopen(p.c_str(), "r");
  X509* cert = f ? PEM_read_X509(f, nullptr, nullptr, nullptr) : nullptr;
  if (f) std::fclose(f);
  return {cert, &X509_free};
}

// Verifies the server certificate against the CA alone, as a TLS client would for this host.
bool VerifiesFor(const Certificates::Files& files, const std::string& host, bool ip) {
  auto ca = LoadCert(files.caCert);
  auto leaf = LoadCert(files.serverCert);
  if (!ca || !leaf) return false;
  std::unique_ptr<X509_STORE, decltype(&X509_STORE_free)> store(X509_STORE_new(), &X509_STORE_free);
  X509_STORE_add_cert(store.get(), ca.get());
  std::unique_ptr<X509_STORE_CTX, decltype(&X509_STORE_CTX_free)> ctx(X509_STORE_CTX_new(),
                                                                      &X509_STORE_CTX_free);
  X509_STORE_CTX_init(ctx.get(), store.get(), leaf.get(), nullptr);
  X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(ctx.get());
  X509_VERIFY_PARAM_set_purpose(param, X509_PURPOSE_SSL_SERVER);
  if (ip) X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str());
  else X509_VERIFY_PARAM_set1_host(param, host.c_str(), host.size());
  return X509_verify_cert(ctx.get()) == 1;
}

TEST(Certificates, MakesACaAndAServerCertificateForLocalhost) {
  engine::testing::TempFolder dir;
  const auto files = Certificates::Ensure(dir.path() / "certs");
  for (const auto& p : {files.caCert, files.caKey, files.serverCert, files.serverKey})
    EXPECT_TRUE(std::filesystem::is_regular_file(p)) << p;
  EXPECT_EQ(Mode(files.caKey), 0600u);
  EXPECT_EQ(Mode(files.serverKey), 0600u);

  auto ca = LoadCert(files.caCert);
  ASSERT_TRUE(ca);
  EXPECT_EQ(X509_check_ca(ca.get()), 1);
  EXPECT_TRUE(VerifiesFor(files, "localhost", false));
  EXPECT_TRUE(VerifiesFor(files, "127.0.0.1", true));
  EXPECT_FALSE(VerifiesFor(files, "example.com", false));
  EXPECT_FALSE(VerifiesFor(files, "127.0.0.2", true));
}

TEST(Certificates, ReusesValidFilesAndRepairsWhatIsNot) {
  engine::testing::TempFolder dir;
  const auto files = Certificates::Ensure(dir.path());
  const std::string ca = Read(files.caCert), server = Read(files.serverCert);

  Certificates::Ensure(dir.path());
  EXPECT_EQ(Read(files.caCert), ca);
  EXPECT_EQ(Read(files.serverCert), server);

  // A damaged server certificate is made again under the same CA.
  { std::ofstream(files.serverCert) << "-----BEGIN CERTIFICATE-----\ngarbage\n"; }
  Certificates::Ensure(dir.path());
  EXPECT_EQ(Read(files.caCert), ca);
  EXPECT_NE(Read(files.serverCert), server);
  EXPECT_TRUE(VerifiesFor(files, "localhost", false));

  // Asking for another host redoes the server certificate, again under the same CA.
  Certificates::Ensure(dir.path(), {"localhost", "127.0.0.1", "books.test", "::1"});
  EXPECT_EQ(Read(files.caCert), ca);
  EXPECT_TRUE(VerifiesFor(files, "books.test", false));
  EXPECT_TRUE(VerifiesFor(files, "::1", true));

  // A server key that does not match its certificate is replaced.
  const std::string before = Read(files.serverCert);
  engine::testing::TempFolder elsewhere;
  std::filesystem::copy_file(Certificates::Ensure(elsewhere.path()).serverKey, files.serverKey,
                             std::filesystem::copy_options::overwrite_existing);
  Certificates::Ensure(dir.path(), {"localhost", "127.0.0.1", "books.test", "::1"});
  EXPECT_NE(Read(files.serverCert), before);

  // A lost CA key means a new CA, and a server certificate signed by it.
  std::filesystem::remove(files.caKey);
  Certificates::Ensure(dir.path());
  EXPECT_NE(Read(files.caCert), ca);
  EXPECT_TRUE(VerifiesFor(files, "localhost", false));

  // Keys that were opened up are closed again.
  std::filesystem::permissions(files.serverKey, std::filesystem::perms::others_read,
                               std::filesystem::perm_options::add);
  Certificates::Ensure(dir.path());
  EXPECT_EQ(Mode(files.serverKey), 0600u);
}

TEST(Certificates, RejectsBadHostNames) {
  engine::testing::TempFolder dir;
  for (const char* bad : {"", "a,b", "host name", "-lead", "x/y"})
    EXPECT_THROW(Certificates::Ensure(dir.path(), {bad}), std::invalid_argument) << bad;
  EXPECT_THROW(Certificates::Ensure(dir.path(), {}), std::invalid_argument);
}

}  // namespace
