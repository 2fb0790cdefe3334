<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>BrowserChoice</name>
    <message>
        <source>複数のﾌﾞﾗｳｻﾞのﾌﾞｯｸﾏｰｸ</source>
        <translation>Bookmarks of Several Browsers</translation>
    </message>
    <message>
        <source>ﾁｪｯｸしたﾌﾞﾗｳｻﾞから1組のﾍﾟｰｼﾞを作成します:</source>
        <translation>The browsers ticked make one set of pages:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>BrowserMenu</name>
    <message>
        <source>複数のﾌﾞﾗｳｻﾞ(&amp;M)...</source>
        <translation>Se&amp;veral Browsers...</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>ZELK.EXE [ IEのお気に入りをHTMLﾌｧｲﾙに変換する ]</source>
        <translation>ZELK [ Convert IE Favorites to HTML Files ]</translation>
    </message>
    <message>
        <source>お気に入りが格納されているﾌｫﾙﾀﾞ</source>
        <translation>Favorites folder</translation>
    </message>
    <message>
        <source>参照(&amp;O)</source>
        <translation>Br&amp;owse</translation>
    </message>
    <message>
        <source>ﾌｫｰﾏｯﾄを選択して、保存先とﾌｧｲﾙ名を指定してください。</source>
        <translation>Choose a layout, then the folder and file names.</translation>
    </message>
    <message>
        <source>ﾌｫｰﾏｯﾄ</source>
        <translation>Layout</translation>
    </message>
    <message>
        <source>一覧形式</source>
        <translation>Single list</translation>
    </message>
    <message>
        <source>左右分割&#x3000;（目次＋一覧形式）</source>
        <translation>Side by side (index + list)</translation>
    </message>
    <message>
        <source>上下分割&#x3000;（目次＋一覧形式）</source>
        <translation>Top/bottom (index + list)</translation>
    </message>
    <message>
        <source>保存先とﾌｧｲﾙ名</source>
        <translation>Output folder and file names</translation>
    </message>
    <message>
        <source>保存先</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>参照(&amp;S)</source>
        <translation>Brow&amp;se</translation>
    </message>
    <message>
        <source>目次</source>
        <translation>Idx</translation>
    </message>
    <message>
        <source>一覧</source>
        <translation>List</translation>
    </message>
    <message>
        <source>ﾌﾚｰﾑ</source>
        <translation>Main</translation>
    </message>
    <message>
        <source>詳細設定(&amp;D)</source>
        <translation>&amp;Details…</translation>
    </message>
    <message>
        <source>作成(&amp;C)</source>
        <translation>&amp;Create</translation>
    </message>
    <message>
        <source>終了(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>お気に入りのﾌｫﾙﾀﾞ設定(&amp;O)</source>
        <translation>&amp;Favorites Folder…</translation>
    </message>
    <message>
        <source>保存先ﾌｫﾙﾀﾞの設定(&amp;S)</source>
        <translation>&amp;Output Folder…</translation>
    </message>
    <message>
        <source>ﾌﾞｯｸﾏｰｸﾌｧｲﾙの選択(&amp;B)</source>
        <translation>&amp;Bookmark File…</translation>
    </message>
    <message>
        <source>表示(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>ﾌﾞﾗｳｻﾞで表示(&amp;B)</source>
        <translation>In &amp;Browser</translation>
    </message>
    <message>
        <source>メモ帳で表示(&amp;M)</source>
        <translation>In &amp;Text Editor</translation>
    </message>
    <message>
        <source>目次(&amp;I)</source>
        <translation>&amp;Index Page</translation>
    </message>
    <message>
        <source>一覧(&amp;L)</source>
        <translation>&amp;List Page</translation>
    </message>
    <message>
        <source>ﾌﾚｰﾑ(&amp;F)</source>
        <translation>&amp;Frame Page</translation>
    </message>
    <message>
        <source>ﾍﾙﾌﾟ(&amp;H)</source>
        <comment>menu</comment>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>ﾍﾙﾌﾟ(&amp;H)</source>
        <comment>command</comment>
        <translation>&amp;Contents</translation>
    </message>
    <message>
        <source>ﾊﾞｰｼﾞｮﾝ情報(&amp;A)</source>
        <translation>&amp;About ZELK</translation>
    </message>
    <message>
        <source>ﾌﾞｯｸﾏｰｸをﾌｧｲﾙの順に並べる(&amp;O)</source>
        <translation>Bookmarks in File &amp;Order</translation>
    </message>
    <message>
        <source>ﾌｫﾙﾀﾞの階層と検索のあるﾍﾟｰｼﾞを作成する(&amp;N)</source>
        <translation>Make a Moder&amp;n Page (Folder Tree and Search)</translation>
    </message>
    <message>
        <source>ﾍﾟｰｼﾞのﾀｲﾄﾙ(&amp;T)</source>
        <translation>Page &amp;Title</translation>
    </message>
    <message>
        <source>ﾍﾟｰｼﾞのﾀｲﾄﾙ</source>
        <translation>Page Title</translation>
    </message>
    <message>
        <source>ﾌｫﾙﾀﾞの階層と検索のあるﾍﾟｰｼﾞのﾀｲﾄﾙ (空ならｿｰｽの名前):</source>
        <translation>The title of the page with the folder tree and search (empty: the source&apos;s name):</translation>
    </message>
    <message>
        <source>保存先ﾌｫﾙﾀﾞ %1 はありません。<byte value="xd"/>
<byte value="xd"/>
作成しますか？</source>
        <translation>The output folder %1 does not exist.<byte value="xd"/>
<byte value="xd"/>
Create it?</translation>
    </message>
</context>
<context>
    <name>TForm2</name>
    <message>
        <source>ﾊﾞｰｼﾞｮﾝ情報</source>
        <translation>About ZELK</translation>
    </message>
    <message>
        <source>Internet Explorerのお気に入りを</source>
        <translation>Turns Internet Explorer Favorites</translation>
    </message>
    <message>
        <source>HTMLファイルに変換する</source>
        <translation>into HTML files</translation>
    </message>
    <message>
        <source>ZELK.EXE</source>
        <translation>ZELK</translation>
    </message>
    <message>
        <source>Version 1.00</source>
        <translation>Version 1.00</translation>
    </message>
    <message>
        <source>Produced By RUMA</source>
        <translation>Produced by RUMA</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>HOME PAGE</source>
        <translation>Home Page</translation>
    </message>
    <message>
        <source>MAIL</source>
        <translation>Mail</translation>
    </message>
</context>
<context>
    <name>TForm3</name>
    <message>
        <source>詳細設定</source>
        <translation>Detailed Settings</translation>
    </message>
    <message>
        <source>見出し</source>
        <translation>Headings</translation>
    </message>
    <message>
        <source>目次ﾍﾟｰｼﾞの見出しのﾌｫｰﾏｯﾄ設定</source>
        <translation>Heading format of the index page</translation>
    </message>
    <message>
        <source>初期値に戻す</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>ﾘﾝｸ一覧ﾍﾟｰｼﾞの見出しのﾌｫｰﾏｯﾄ設定</source>
        <translation>Heading format of the link list page</translation>
    </message>
    <message>
        <source>書式説明</source>
        <translation>Placeholders</translation>
    </message>
    <message>
        <source>[@] &#x3000;：&#x3000;見出しが代入されます</source>
        <translation>[@] = the heading</translation>
    </message>
    <message>
        <source>リンク</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>ﾘﾝｸ一覧ﾍﾟｰｼﾞのﾘﾝｸ行のﾌｫｰﾏｯﾄ設定</source>
        <translation>Format of a link line on the link list page</translation>
    </message>
    <message>
        <source>[@URL]&#x3000;&#x3000;：&#x3000;URLが代入されます</source>
        <translation>[@URL] = the URL</translation>
    </message>
    <message>
        <source>[@TITLE] &#x3000;：&#x3000;ﾀｲﾄﾙ名が代入されます</source>
        <translation>[@TITLE] = the title</translation>
    </message>
    <message>
        <source>[@TARGET]&#x3000;：&#x3000;ﾘﾝｸのTARGET設定</source>
        <translation>[@TARGET] = the link target</translation>
    </message>
    <message>
        <source>フレーム</source>
        <translation>Frames</translation>
    </message>
    <message>
        <source>ﾌﾚｰﾑ名(TARGET名)設定</source>
        <translation>Frame names (TARGET names)</translation>
    </message>
    <message>
        <source>目次ﾍﾟｰｼﾞ</source>
        <translation>Index</translation>
    </message>
    <message>
        <source>一覧ﾍﾟｰｼﾞ</source>
        <translation>List</translation>
    </message>
    <message>
        <source>スタイルシート</source>
        <translation>Style Sheet</translation>
    </message>
    <message>
        <source>スタイルシートの設定</source>
        <translation>Style sheet</translation>
    </message>
    <message>
        <source>目次ﾍﾟｰｼﾞ、ﾘﾝｸ一覧ﾍﾟｰｼﾞどちらにも反映されます。</source>
        <translation>Used on both the index page and the link list page.</translation>
    </message>
    <message>
        <source>全て初期値に戻す</source>
        <translation>Reset All</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>ﾘﾝｸ一覧ﾍﾟｰｼﾞの最後にお友達ﾘﾝｸを付ける</source>
        <translation>End the link list page with the friend-link section</translation>
    </message>
</context>
<context>
    <name>WatchService</name>
    <message>
        <source>ﾍﾟｰｼﾞを自動で更新(&amp;A)</source>
        <translation>Keep Pages Up to D&amp;ate</translation>
    </message>
    <message>
        <source>systemctl が見つかりません。</source>
        <translation>systemctl is not found.</translation>
    </message>
    <message>
        <source>systemd のユーザーマネージャーが応答しません。</source>
        <translation>The user manager of systemd does not answer.</translation>
    </message>
    <message>
        <source>ページの自動更新を有効にしました。お気に入りやブックマークが変わるたびに、最後に保存した設定でページを作り直します (ログインのたびに始まります)。</source>
        <translation>Keeping the pages up to date is on. Whenever the Favorites or the bookmarks change, the pages are made again with the settings saved last (it starts at every login).</translation>
    </message>
    <message>
        <source>ページの自動更新を無効にしました。</source>
        <translation>Keeping the pages up to date is off.</translation>
    </message>
    <message>
        <source>ページの自動更新</source>
        <translation>Keep Pages Up to Date</translation>
    </message>
    <message>
        <source>ページの自動更新を有効にできませんでした。</source>
        <translation>Keeping the pages up to date could not be turned on.</translation>
    </message>
    <message>
        <source>ページの自動更新を無効にできませんでした。</source>
        <translation>Keeping the pages up to date could not be turned off.</translation>
    </message>
    <message>
        <source>ページの自動更新のサービスを使えません。</source>
        <translation>The service that keeps the pages up to date cannot be used.</translation>
    </message>
    <message>
        <source>手で動かすには、端末で次のコマンドを実行してください (最後に保存した設定を使います):</source>
        <translation>To run it by hand, run this command in a terminal (it uses the settings saved last):</translation>
    </message>
    <message>
        <source>ログインのたびに動かすには、このコマンドをデスクトップの自動起動に登録してください。</source>
        <translation>To run it at every login, add this command to the autostart of your desktop.</translation>
    </message>
</context>
<context>
    <name>bookmarks::sources</name>
    <message>
        <source>Firefox の places.sqlite</source>
        <translation>Firefox&apos;s places.sqlite</translation>
    </message>
    <message>
        <source>Firefox の bookmarkbackups/ の .jsonlz4 と .json</source>
        <translation>Firefox&apos;s backups (.jsonlz4 and .json in bookmarkbackups/)</translation>
    </message>
    <message>
        <source>Chromium 系の Bookmarks と AccountBookmarks</source>
        <translation>Bookmarks and AccountBookmarks of Chromium-based browsers</translation>
    </message>
    <message>
        <source>Falkon の bookmarks.json</source>
        <translation>Falkon&apos;s bookmarks.json</translation>
    </message>
    <message>
        <source>XBEL (Konqueror の bookmarks.xml)</source>
        <translation>XBEL (Konqueror&apos;s bookmarks.xml)</translation>
    </message>
    <message>
        <source>qutebrowser の bookmarks/urls と quickmarks</source>
        <translation>qutebrowser&apos;s bookmarks/urls and quickmarks</translation>
    </message>
    <message>
        <source>HTML 形式 (bookmarks.html、どのﾌﾞﾗｳｻﾞも書き出せる)</source>
        <translation>HTML bookmark files (bookmarks.html, which every browser exports)</translation>
    </message>
</context>
<context>
    <name>errors</name>
    <message>
        <source>IEのお気に入りをHTMLﾌｧｲﾙに変換する</source>
        <translation>Convert IE Favorites to HTML Files</translation>
    </message>
    <message>
        <source>例外が発生しました。</source>
        <translation>An unexpected error occurred.</translation>
    </message>
    <message>
        <source>エラー</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>メモリが不足しています。</source>
        <translation>Out of memory.</translation>
    </message>
</context>
<context>
    <name>folderpicker</name>
    <message>
        <source>お気に入りのﾌｫﾙﾀﾞを選択してください。</source>
        <translation>Choose the Favorites folder.</translation>
    </message>
    <message>
        <source>保存するﾌｫﾙﾀﾞを選択してください。</source>
        <translation>Choose the folder to save the pages in.</translation>
    </message>
</context>
<context>
    <name>folderpicker::FolderBrowser</name>
    <message>
        <source>フォルダ</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>フォルダの参照</source>
        <translation>Browse for Folder</translation>
    </message>
</context>
<context>
    <name>launcher</name>
    <message>
        <source>テキストファイルを開くアプリケーションがありません（既定のテキストエディタも、VISUAL または EDITOR のエディタを開く x-terminal-emulator もありません）</source>
        <translation>No application can open text files: there is no default text editor, and no x-terminal-emulator to run the editor of VISUAL or EDITOR in</translation>
    </message>
    <message>
        <source>VISUAL か EDITOR の環境変数でエディタを指定するか、デスクトップの設定でテキストファイルを開く既定のアプリケーションを選んでください。</source>
        <translation>Name an editor in the VISUAL or EDITOR variable, or choose the desktop&apos;s default application for text files.</translation>
    </message>
    <message>
        <source>エディタ %1 を開く端末 (x-terminal-emulator) がありません。</source>
        <translation>There is no terminal (x-terminal-emulator) to run the editor %1 in.</translation>
    </message>
    <message>
        <source>既定のテキストエディタ %1 を起動できません: %2</source>
        <translation>The default text editor %1 cannot be started: %2</translation>
    </message>
</context>
<context>
    <name>pages::texts</name>
    <message>
        <source>HTMLﾌｧｲﾙに変換します。<byte value="xd"/>
<byte value="xd"/>
よろしいですか？</source>
        <translation>The Favorites will be converted to HTML files.<byte value="xd"/>
<byte value="xd"/>
Do you want to continue?</translation>
    </message>
    <message>
        <source>確認</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>お気に入りが格納されているﾌｫﾙﾀﾞが不正です。</source>
        <translation>The Favorites folder does not exist or is not a folder.<byte value="xd"/>
<byte value="xd"/>
Choose the folder that holds your Favorites, or a bookmark file.</translation>
    </message>
    <message>
        <source>保存先ﾌｫﾙﾀﾞが不正です。</source>
        <translation>The output folder does not exist or is not a folder.<byte value="xd"/>
<byte value="xd"/>
Choose an existing folder to save the pages in.</translation>
    </message>
    <message>
        <source>エラー</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>お気に入りが見つかりません。<byte value="xd"/>
<byte value="xd"/>
HTMLﾌｧｲﾙは作成されませんでした。</source>
        <translation>No favorites were found.<byte value="xd"/>
<byte value="xd"/>
No HTML files were written.</translation>
    </message>
    <message>
        <source>検索結果</source>
        <translation>Nothing Found</translation>
    </message>
    <message>
        <source>変換が終了しました。<byte value="xd"/>
<byte value="xd"/>
ﾌﾞﾗｳｻﾞで表示しますか？</source>
        <translation>The conversion is complete.<byte value="xd"/>
<byte value="xd"/>
Do you want to view the pages in the browser?</translation>
    </message>
    <message>
        <source>変換完了</source>
        <translation>Conversion Complete</translation>
    </message>
    <message>
        <source>解析中</source>
        <translation>Scan…</translation>
    </message>
    <message>
        <source>変換中</source>
        <translation>Build…</translation>
    </message>
    <message>
        <source>完了</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>待機中</source>
        <translation>Wait…</translation>
    </message>
    <message>
        <source>行を挿入できません</source>
        <translation>The list of favorites is full: no more entries can be added.</translation>
    </message>
    <message>
        <source>通常のﾌｧｲﾙではありません (FIFO、ﾃﾞﾊﾞｲｽ、ﾌｫﾙﾀﾞは読みません)。</source>
        <translation>This is not a regular file (FIFOs, devices and folders are not read).</translation>
    </message>
    <message>
        <source>ﾌｫﾙﾀﾞの入れ子が深すぎます。</source>
        <translation>Its folders are nested too deeply.</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙが途中で終わっています (ﾀｸﾞかﾌｫﾙﾀﾞが閉じていません)。<byte value="xd"/>
それまでのﾌﾞｯｸﾏｰｸを変換しました。</source>
        <translation>The file ends early (a tag or a folder is not closed).<byte value="xd"/>
The bookmarks before that point were converted.</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>HTMLﾌｧｲﾙと同じﾌｧｲﾙには書き出せません。</source>
        <translation>A bookmark file cannot be written over one of the HTML files.</translation>
    </message>
    <message>
        <source>ﾌﾞｯｸﾏｰｸﾌｧｲﾙの選択</source>
        <translation>Choose a Bookmark File</translation>
    </message>
    <message>
        <source>ﾌﾞｯｸﾏｰｸﾌｧｲﾙが壊れていて読めません。</source>
        <translation>The bookmark file is damaged and cannot be read.</translation>
    </message>
    <message>
        <source>ﾌﾞｯｸﾏｰｸﾌｧｲﾙ (*.html *.htm Bookmarks *.json *.jsonlz4 places.sqlite);;すべてのﾌｧｲﾙ (*)</source>
        <translation>Bookmark files (*.html *.htm Bookmarks *.json *.jsonlz4 places.sqlite);;All files (*)</translation>
    </message>
    <message>
        <source>ﾌﾞﾗｳｻﾞのﾌﾞｯｸﾏｰｸ(&amp;W)</source>
        <translation>&amp;Web Browser Bookmarks</translation>
    </message>
    <message>
        <source>(見つかりません)</source>
        <translation>(none found)</translation>
    </message>
    <message>
        <source>ﾌﾞｯｸﾏｰｸのﾃﾞｰﾀﾍﾞｰｽが、ﾌﾞｯｸﾏｰｸとしてありえないほど多くの行を返します。</source>
        <translation>The bookmark database gives more rows than a bookmark store can hold.</translation>
    </message>
    <message>
        <source>ﾌﾞﾗｳｻﾞがﾌﾞｯｸﾏｰｸﾌｧｲﾙに書き込み中です。しばらくしてからもう一度試してください。</source>
        <translation>The browser is writing the bookmark file. Try again in a moment.</translation>
    </message>
    <message>
        <source>ﾌﾞﾗｳｻﾞがﾌﾞｯｸﾏｰｸを暗号化して保存しているので読めません。<byte value="xd"/>
ﾌﾞﾗｳｻﾞの「ﾌﾞｯｸﾏｰｸをｴｸｽﾎﾟｰﾄ」で HTML ﾌｧｲﾙに書き出し、そのﾌｧｲﾙを選んでください。</source>
        <translation>The browser keeps these bookmarks encrypted, so they cannot be read.<byte value="xd"/>
Export them with the browser&apos;s &quot;Export bookmarks&quot; to an HTML file and choose that file.</translation>
    </message>
    <message>
        <source>そのようなﾌｧｲﾙもﾌｫﾙﾀﾞもﾌﾞﾗｳｻﾞもありません。</source>
        <translation>There is no such file, folder or browser.</translation>
    </message>
    <message>
        <source>範囲エラー: 保存先ﾌｫﾙﾀﾞが空です。</source>
        <translation>Range error: the output folder is empty.<byte value="xd"/>
<byte value="xd"/>
Enter the folder that the pages are saved in.</translation>
    </message>
    <message>
        <source>ﾌﾞｯｸﾏｰｸﾌｧｲﾙ (%1) ではありません。</source>
        <translation>Not a bookmark file (%1).</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
</context>
<context>
    <name>startup</name>
    <message>
        <source>zelk: ディスプレイが見つかりません。ディスプレイなしで変換するには zelk-convert を使ってください。
</source>
        <translation>zelk: no display found; zelk-convert converts without one.
</translation>
    </message>
    <message>
        <source>使い方: zelk [--help | --version]

お気に入りのフォルダやブラウザのブックマークをHTMLファイルに変換するウィンドウを開きます。
設定はウィンドウで指定します。ディスプレイのない環境やスクリプトからは zelk-convert を
使ってください。

  --help     この説明を表示する
  --version  バージョンを表示する
</source>
        <translation>Usage: zelk [--help | --version]

Opens the window that converts Favorites folders and browsers&apos; bookmarks
into HTML files. The settings are made in the window. Without a display, or
from a script, use zelk-convert.

  --help     show this help
  --version  show the version
</translation>
    </message>
    <message>
        <source>zelk: 不明な引数です: %1
</source>
        <translation>zelk: unknown argument: %1
</translation>
    </message>
    <message>
        <source>詳しくは zelk --help を見てください。
</source>
        <translation>Try &apos;zelk --help&apos; for more information.
</translation>
    </message>
</context>
<context>
    <name>zelk-convert</name>
    <message>
        <source>詳しくは zelk-convert --help を見てください。</source>
        <translation>Try &apos;zelk-convert --help&apos; for more information.</translation>
    </message>
    <message>
        <source>%1 には値が必要です。</source>
        <translation>%1 needs a value.</translation>
    </message>
    <message>
        <source>%1 は値をとりません。</source>
        <translation>%1 takes no value.</translation>
    </message>
    <message>
        <source>不明な引数です: %1</source>
        <translation>Unknown argument: %1</translation>
    </message>
    <message>
        <source>--layout は 0, 1, 2, modern のどれかです: %1</source>
        <translation>--layout takes 0, 1, 2 or modern, not: %1</translation>
    </message>
    <message>
        <source>--bookmarks と --favorites は一緒に指定できません。</source>
        <translation>--bookmarks and --favorites cannot be given together.</translation>
    </message>
    <message>
        <source>--file-order は --bookmarks と一緒に指定します。</source>
        <translation>--file-order is given together with --bookmarks.</translation>
    </message>
    <message>
        <source>警告: %1: ファイルが途中で終わっています (タグかフォルダが閉じていません)。それまでのブックマークを変換します。</source>
        <translation>Warning: %1: The file ends early (a tag or a folder is not closed); the bookmarks before that point are converted.</translation>
    </message>
    <message>
        <source>ほかの変換が保存先ﾌｫﾙﾀﾞに書き込んでいます。終わるまで待ちます...</source>
        <translation>Another conversion is writing into the output folder; waiting until it is done...</translation>
    </message>
    <message>
        <source>通常のファイルではありません (FIFO やデバイスには書き出しません)。</source>
        <translation>Not a regular file (nothing is written to a FIFO or a device).</translation>
    </message>
    <message>
        <source>通常のファイルではありません (FIFO、デバイス、フォルダは読みません)。</source>
        <translation>Not a regular file (FIFOs, devices and folders are not read).</translation>
    </message>
    <message>
        <source>フォルダの入れ子が深すぎます (%1 段まで)。</source>
        <translation>Its folders are nested too deeply (%1 levels at most).</translation>
    </message>
    <message>
        <source>ページファイルと同じファイルには書き出せません。</source>
        <translation>Cannot be written: it is one of the page files.</translation>
    </message>
    <message>
        <source>設定ファイルが見つかりません: %1</source>
        <translation>The settings file does not exist: %1</translation>
    </message>
    <message>
        <source>設定ファイルを読み込めません: %1</source>
        <translation>The settings file cannot be read: %1</translation>
    </message>
    <message>
        <source>%1: 通常のファイルではありません</source>
        <translation>%1: Not a regular file</translation>
    </message>
    <message>
        <source>警告: 読む権限がないため、%1 個のフォルダまたはショートカットを飛ばしました (最初: %2)</source>
        <translation>Warning: passed over %1 folder(s) or shortcut(s) that may not be read (the first: %2)</translation>
    </message>
    <message>
        <source>警告: ロケール &quot;%1&quot; の照合順序を開けないため、標準の照合順序で並べました</source>
        <translation>Warning: the collation of the locale &quot;%1&quot; cannot be opened; the standard collation was used</translation>
    </message>
    <message>
        <source>ブックマークファイルに書き出しました: %1</source>
        <translation>Bookmark file written: %1</translation>
    </message>
    <message>
        <source>解析中</source>
        <translation>Scanning</translation>
    </message>
    <message>
        <source>変換中</source>
        <translation>Converting</translation>
    </message>
    <message>
        <source>お気に入りが格納されているﾌｫﾙﾀﾞが不正です。</source>
        <translation>The Favorites folder does not exist or is not a folder.</translation>
    </message>
    <message>
        <source>保存先ﾌｫﾙﾀﾞが不正です。</source>
        <translation>The output folder does not exist or is not a folder.</translation>
    </message>
    <message>
        <source>ブックマークファイルではありません。</source>
        <translation>Not a bookmark file.</translation>
    </message>
    <message>
        <source>ブックマークファイルが壊れていて読めません。</source>
        <translation>The bookmark file is damaged and cannot be read.</translation>
    </message>
    <message>
        <source>このブラウザのブックマークが見つかりません (見つかったものは zelk-convert --list-browsers が表示します)。</source>
        <translation>The bookmarks of this browser were not found (zelk-convert --list-browsers lists those found).</translation>
    </message>
    <message>
        <source>ブックマークが見つかったブラウザはありません。</source>
        <translation>No browser&apos;s bookmarks were found.</translation>
    </message>
    <message>
        <source>--export-format は html か xbel です: %1</source>
        <translation>--export-format is html or xbel: %1</translation>
    </message>
    <message>
        <source>--export-format は --export-bookmarks と一緒に指定します。</source>
        <translation>--export-format goes with --export-bookmarks.</translation>
    </message>
    <message>
        <source>ブックマークのデータベースが、ブックマークとしてありえないほど多くの行を返します (細工されたデータベースです)。</source>
        <translation>The bookmark database gives more rows than a bookmark store can hold (a crafted database).</translation>
    </message>
    <message>
        <source>ブラウザがこのファイルに書き込み中で、読むたびに変わっています。しばらくしてからもう一度試してください。</source>
        <translation>The browser is writing this file: it changed each time it was read. Try again in a moment.</translation>
    </message>
    <message>
        <source> ほか %1 件</source>
        <translation> and %1 more</translation>
    </message>
    <message>
        <source>%1 ページは前のままです。次の変更で読み直します。</source>
        <translation>%1 The pages stay as they were; the source is read again at its next change.</translation>
    </message>
    <message>
        <source>%1 ページを作成しました: %2</source>
        <translation>%1 Pages made: %2</translation>
    </message>
    <message>
        <source>(変更なし)</source>
        <translation>(unchanged)</translation>
    </message>
    <message>
        <source>%1 変更: %2 — ページは変わりません</source>
        <translation>%1 Changed: %2 — the pages stay the same</translation>
    </message>
    <message>
        <source>%1 変更: %2 — 書き込みました: %3</source>
        <translation>%1 Changed: %2 — written: %3</translation>
    </message>
    <message>
        <source>%1 %2 がありません。戻るまで待ちます。</source>
        <translation>%1 %2 is missing; waiting for it to return.</translation>
    </message>
    <message>
        <source>カーネルの監視の上限 (fs.inotify.max_user_watches = %1) に達しました。%2 個のフォルダを監視し、残りの %3 個は %4 秒ごとに調べます。すべてを監視するには上限を %5 以上にしてください (sudo sysctl fs.inotify.max_user_watches=%5)。</source>
        <translation>The kernel&apos;s limit of watches (fs.inotify.max_user_watches = %1) is reached. %2 folders are watched; the other %3 are looked at every %4 seconds. To watch them all, raise the limit to at least %5 (sudo sysctl fs.inotify.max_user_watches=%5).</translation>
    </message>
    <message>
        <source>%1 の変更を監視しています。Ctrl+C で終わります。</source>
        <translation>Watching %1 for changes; Ctrl+C ends.</translation>
    </message>
    <message>
        <source>%1 設定ファイルが変わりました: %2</source>
        <translation>%1 The settings file changed: %2</translation>
    </message>
    <message>
        <source>--watch と --open は一緒に指定できません。</source>
        <translation>--watch and --open cannot be given together.</translation>
    </message>
    <message>
        <source>--bookmarks firefox のようにブラウザの名前を指定すれば、そのブラウザのブックマークを探して読みます。</source>
        <translation>Give a browser&apos;s name, as in --bookmarks firefox, to find and read its bookmarks.</translation>
    </message>
    <message>
        <source>保存先フォルダ %1 は設定ファイル %2 の値です (--out で変えられます)。</source>
        <translation>(the output folder %1 is the value of the settings file %2; --out sets another)</translation>
    </message>
    <message>
        <source>保存先フォルダ %1 は初期値です (--out か設定ファイルで変えられます)。</source>
        <translation>(the output folder %1 is the default; --out or the settings file sets another)</translation>
    </message>
    <message>
        <source>警告: %1: IsRelative=0 のプロファイルのパス &quot;%2&quot; が絶対パスではないので、このプロファイルは飛ばしました。</source>
        <translation>warning: %1: the profile&apos;s path &quot;%2&quot; is not absolute though IsRelative=0; this profile is passed over.</translation>
    </message>
    <message>
        <source>&lt;プロファイル&gt;</source>
        <translation>&lt;profile&gt;</translation>
    </message>
    <message>
        <source>ブラウザがブックマークを暗号化して保存しているので読めません。ブラウザの「ブックマークをエクスポート」で HTML ファイルに書き出し、zelk-convert --bookmarks そのファイル で変換してください。</source>
        <translation>the browser keeps these bookmarks encrypted, so they cannot be read. Export them with the browser&apos;s &quot;Export bookmarks&quot; to an HTML file, then convert that file with zelk-convert --bookmarks FILE.</translation>
    </message>
    <message>
        <source>そのようなファイルもフォルダも、この名前のブラウザもありません。</source>
        <translation>there is no such file or folder, nor a browser of this name.</translation>
    </message>
    <message>
        <source>使い方: zelk-convert [オプション]

お気に入りのフォルダをHTMLファイルに変換します。設定は zelk と同じ設定ファイル
から読み込み、オプションで指定した値だけを置き換えます。設定ファイルには書き込みません。

  --settings FILE     読み込む設定ファイル (省略時は zelk の設定ファイル)
  --favorites DIR     お気に入りが格納されているフォルダ
  --out DIR           保存先フォルダ
  --layout 0|1|2|modern
                      0 一覧形式, 1 左右分割, 2 上下分割, modern フォルダの階層と
                      検索のある 1 つのページ (UTF-8、一覧のファイル名で作成する)
  --title TEXT        modern のページのタイトル (省略時はソースの名前)
  --list-file NAME    一覧のファイル名
  --index-file NAME   目次のファイル名
  --frame-file NAME   フレームのファイル名
  --bookmarks FILE    お気に入りのフォルダの代わりにブラウザのブックマークファイル
                      (HTML 形式、XBEL、Chromium 系の Bookmarks と AccountBookmarks、
                      Firefox の places.sqlite とバックアップ .jsonlz4 / .json、Falkon の
                      bookmarks.json、qutebrowser の bookmarks/urls と quickmarks) を
                      変換する。形式は中身で判断する。ブラウザのプロファイルのフォルダや
                      ブラウザのフォルダ (~/.config/chromium など) も指定できる
  --bookmarks BROWSER[:PROFILE]
                      ブラウザの既定のプロファイル (または PROFILE) のブックマークを
                      変換する。その名前のファイルがあればファイルを読む。ブラウザと
                      ブックマークの場所 (snap と Flatpak のものも探す):
%1                      GNOME Web (Epiphany) のブックマーク (GVDB 形式) は読めない
                      (GNOME Web で HTML ファイルに書き出せば読める)。
                      --bookmarks を何度も指定すると、ソースごとに最上位のフォルダを
                      作ってひとつのページにまとめる
  --list-browsers     ブックマークが見つかったブラウザとそのファイルを表示する
                      (Firefox はプロファイルごとに一行、既定のものは名前だけ)
  --file-order        ブックマークをファイルの順に並べる (--bookmarks と一緒に)
  --export-bookmarks FILE
                      お気に入り (またはブックマークファイル) をブラウザが読み込める
                      ブックマークファイル (HTML 形式, UTF-8) に書き出す。--out を
                      指定しなければページは作成しない
  --export-format html|xbel
                      書き出す形式: html (HTML 形式) か xbel (XBEL 1.0)。
                      省略時はファイル名が .xbel で終われば xbel、ほかは html
  --open              変換後、結果をブラウザで表示する
  --watch             ページを作成したあとも終わらずに、ソースが変わるたびにページを
                      作り直す (SIGINT か SIGTERM で終わる)
  --quiet             進み具合、完了のメッセージ、書き込んだファイルを表示しない
  --help              この説明を表示する
  --version           バージョンを表示する

終了コード: 0 作成した, 1 リンクが見つからない (何も書き込まない),
2 お気に入りまたは保存先のフォルダが不正、ブックマークファイルが読めないか形式が違うか壊れている、
ブラウザのブックマークが見つからないか暗号化されている、ブラウザでもファイルでもフォルダでもない名前、指定した設定ファイルが読めない, 3 ページファイル (書き出すブックマークファイル) を作成できない,
64 コマンドラインの誤り (書き出すブックマークファイルがページファイルと同じファイルなど),
70 そのほかのエラー
</source>
        <translation>Usage: zelk-convert [OPTION]...

Converts a Favorites folder into HTML files. The settings come from the
settings file that zelk uses; only the values given as options replace them.
The settings file is never written.

  --settings FILE     the settings file to read (default: zelk&apos;s)
  --favorites DIR     the Favorites folder
  --out DIR           the output folder
  --layout 0|1|2|modern
                      0 single list, 1 side by side, 2 top/bottom, modern one page
                      with the folder tree and a search box (UTF-8, written under
                      the link list page&apos;s file name)
  --title TEXT        the modern page&apos;s title (by default the source&apos;s name)
  --list-file NAME    the file name of the link list page
  --index-file NAME   the file name of the index page
  --frame-file NAME   the file name of the frame page
  --bookmarks FILE    convert a browser&apos;s bookmarks instead of a Favorites
                      folder: an HTML bookmark file, XBEL, a Chromium
                      Bookmarks file (with AccountBookmarks beside it),
                      Firefox&apos;s places.sqlite or its backups (.jsonlz4,
                      .json), Falkon&apos;s bookmarks.json, qutebrowser&apos;s
                      bookmarks/urls and quickmarks; the kind is told by the
                      content. A browser&apos;s profile folder, or its own folder
                      (such as ~/.config/chromium), works too
  --bookmarks BROWSER[:PROFILE]
                      convert the bookmarks of that browser&apos;s default profile
                      (or of PROFILE); a file of that name is read instead if
                      there is one. The browsers, and where they keep their
                      bookmarks (their snaps and Flatpaks are searched too):
%1                      GNOME Web (Epiphany) keeps its bookmarks in a GVDB file,
                      which is not read (its export to an HTML file is).
                      --bookmarks may be given more than once: one set of
                      pages with a first-level folder for each source
  --list-browsers     list the browsers whose bookmarks were found, with files
                      (one line for each Firefox profile; the default is the
                      one named firefox alone)
  --file-order        keep the bookmarks in the file&apos;s order (with --bookmarks)
  --export-bookmarks FILE
                      write the Favorites (or the bookmark file) as a bookmark
                      file that browsers import (HTML, UTF-8); without --out,
                      no pages are made
  --export-format html|xbel
                      the format of that file: html (the HTML bookmark file)
                      or xbel (XBEL 1.0); by default xbel when the file&apos;s
                      name ends in .xbel, else html
  --open              show the result in the browser when done
  --watch             after making the pages, stay and make them again
                      whenever the source changes (until SIGINT or SIGTERM)
  --quiet             show no progress, completion message or files written
  --help              show this help
  --version           show the version

Exit status: 0 written, 1 no links found (nothing written),
2 the Favorites or output folder is not valid, the bookmark file cannot be
read, is of another format or is damaged, the browser&apos;s bookmarks are not
found or are kept encrypted, the name is no browser, file or folder, or the
settings file named cannot be read,
3 a page file (or the bookmark file to write) cannot be created,
64 a mistake of the command line (such as a bookmark file to write that is
one of the page files), 70 any other error
</translation>
    </message>
    <message>
        <source>読めるのは次の形式です:</source>
        <translation>These formats are read:</translation>
    </message>
    <message>
        <source>保存先フォルダが空です。</source>
        <translation>The output folder is empty.</translation>
    </message>
</context>
</TS>
